#include "InputField.h"

#include "Label.h"
#include "Utf8.h"
#include "World.h"

namespace duo {

// The core keeps the focus as a text entry; the backends ask for the field
// itself.
InputField* World::FocusedField() const { return dynamic_cast<InputField*>(Input().FocusedEntry()); }

void InputField::Type(std::string_view utf8)
{
    auto codes = DecodeUtf8(utf8);
    int length = static_cast<int>(DecodeUtf8(Text).size());
    for (char32_t code : codes) {
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            continue;
        if (MaxLength > 0 && length >= MaxLength) {
            if (OnRefused)
                OnRefused(code, TypingRefusal::TooLong);
            break;
        }
        if (Accept && !Accept(code)) {
            if (OnRefused)
                OnRefused(code, TypingRefusal::NotAccepted);
            continue;
        }
        AppendUtf8(Text, code);
        ++length;
    }
}

void InputField::Backspace()
{
    auto codes = DecodeUtf8(Text);
    if (codes.empty())
        return;
    codes.pop_back();
    Text.clear();
    for (char32_t code : codes)
        AppendUtf8(Text, code);
}

void InputField::Submit()
{
    Unfocus();
    if (OnSubmit)
        OnSubmit();
}

void InputField::OnFrame()
{
    auto* label = TextLabel.Get();
    if (!label)
        return;
    bool placeholder = Text.empty() && !IsFocused();
    label->Text = placeholder ? Placeholder : Text;
    if (!PlaceholderColor || placeholder == m_showsPlaceholder)
        return;
    // The label's own colour is the typed text's; it is kept aside while the
    // placeholder shows in its dimmer one.
    if (placeholder)
        m_textColor = label->Color;
    label->Color = placeholder ? *PlaceholderColor : m_textColor;
    m_showsPlaceholder = placeholder;
}

}

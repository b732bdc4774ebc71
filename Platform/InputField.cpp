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
        if (MaxLength > 0 && length >= MaxLength)
            break;
        if (Accept && !Accept(code))
            continue;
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

void InputField::OnFrame()
{
    if (auto* label = TextLabel.Get())
        label->Text = Text.empty() && !IsFocused() ? Placeholder : Text;
}

}

#include "InputField.h"

#include "Label.h"
#include "Utf8.h"
#include "World.h"

namespace duo {

bool InputField::IsFocused() const
{
    World* world = Owner().OwnerWorld();
    return world && world->FocusedField() == this;
}

void InputField::Focus()
{
    if (World* world = Owner().OwnerWorld())
        world->SetFocusedField(this);
}

void InputField::Unfocus()
{
    if (IsFocused())
        Owner().OwnerWorld()->SetFocusedField(nullptr);
}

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

#include "InputField.h"

#include "Text.h"
#include "Utf8.h"
#include "World.h"

namespace duo {

bool InputField::IsFocused() const
{
    World* world = OwnerObject() ? OwnerObject()->OwnerWorld() : nullptr;
    return world && world->FocusedField() == this;
}

void InputField::Focus()
{
    if (World* world = OwnerObject() ? OwnerObject()->OwnerWorld() : nullptr)
        world->SetFocusedField(this);
}

void InputField::Blur()
{
    if (IsFocused())
        OwnerObject()->OwnerWorld()->SetFocusedField(nullptr);
}

void InputField::Type(std::string_view utf8)
{
    auto codes = DecodeUtf8(utf8);
    int length = static_cast<int>(DecodeUtf8(text).size());
    for (char32_t code : codes) {
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
            continue;
        if (CharacterLimit > 0 && length >= CharacterLimit)
            break;
        if (Accept && !Accept(code))
            continue;
        AppendUtf8(text, code);
        ++length;
    }
}

void InputField::Backspace()
{
    auto codes = DecodeUtf8(text);
    if (codes.empty())
        return;
    codes.pop_back();
    text.clear();
    for (char32_t code : codes)
        AppendUtf8(text, code);
}

void InputField::Update()
{
    if (auto* label = TextComponent.Get())
        label->text = text.empty() && !IsFocused() ? Placeholder : text;
}

}

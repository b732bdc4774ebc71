#include "KeyPress.h"

#include <array>
#include <utility>

namespace duo {

namespace {

constexpr std::array<std::pair<std::string_view, KeyName>, 10> Names {{
    {"left", KeyName::Left},
    {"right", KeyName::Right},
    {"up", KeyName::Up},
    {"down", KeyName::Down},
    {"enter", KeyName::Enter},
    {"space", KeyName::Space},
    {"escape", KeyName::Escape},
    {"esc", KeyName::Escape},
    {"tab", KeyName::Tab},
    {"backspace", KeyName::Backspace},
}};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}

std::optional<KeyPress> KeyPress::Read(std::string_view text)
{
    std::string rest = Lower(text);
    KeyPress key;
    for (;;) {
        size_t plus = rest.find('+');
        // A lone "+" is no key; "ctrl++" is none either.
        if (plus == std::string::npos)
            break;
        std::string modifier = rest.substr(0, plus);
        if (modifier == "ctrl" || modifier == "control")
            key.Control = true;
        else if (modifier == "shift")
            key.Shift = true;
        else if (modifier == "alt")
            key.Alt = true;
        else
            return std::nullopt;
        rest.erase(0, plus + 1);
    }
    if (rest.size() == 1 && ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        key.Name = KeyName::Character;
        key.Character = rest[0];
        return key;
    }
    for (auto& [name, value] : Names)
        if (rest == name) {
            key.Name = value;
            return key;
        }
    return std::nullopt;
}

std::string KeyPress::Text() const
{
    std::string text;
    if (Control)
        text += "ctrl+";
    if (Shift)
        text += "shift+";
    if (Alt)
        text += "alt+";
    if (Name == KeyName::Character)
        return text + std::string(1, Character);
    for (auto& [name, value] : Names)
        if (value == Name)
            return text + std::string(name);
    return text;
}

}

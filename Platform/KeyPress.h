// A key as the game hears it: a named key, or a letter or digit, with the
// modifiers held. Every backend turns its own key events into these, and the
// runner reads them from text such as "left", "enter", "ctrl+z" or "q".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duo {

enum class KeyName { Character, Left, Right, Up, Down, Enter, Space, Escape, Tab, Backspace };

struct KeyPress {
    KeyName Name = KeyName::Character;
    // For a Character: the lower-case letter or the digit.
    char Character = 0;
    bool Control = false;
    bool Shift = false;
    bool Alt = false;

    static KeyPress Named(KeyName name) { return {name, 0, false, false, false}; }

    // Whether this is the letter or digit `c` with no modifier but Shift.
    bool IsPlain(char c) const { return Name == KeyName::Character && Character == c && !Control && !Alt; }
    bool IsPlain(KeyName name) const { return Name == name && !Control && !Alt; }
    // Whether a key held down goes on pressing: the arrows, Tab and
    // Backspace do; Enter, Space, Escape and the letters do not.
    bool RepeatsWhenHeld() const
    {
        return Name == KeyName::Left || Name == KeyName::Right || Name == KeyName::Up || Name == KeyName::Down ||
            Name == KeyName::Tab || Name == KeyName::Backspace;
    }

    // Reads "ctrl+z", "shift+tab", "left", "q": modifiers (ctrl, shift, alt)
    // joined by "+" before one key: a letter, a digit, or a name (left,
    // right, up, down, enter, space, escape or esc, tab, backspace). Case
    // does not matter; anything else is none.
    static std::optional<KeyPress> Read(std::string_view text);
    // The text Read reads back, modifiers in the order ctrl, shift, alt.
    std::string Text() const;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

}

#pragma once

#include <functional>
#include <string>

#include "Component.h"

namespace duo {

class Text;

// A one-line text entry. A press focuses it; typed text goes to the focused
// field. Accept, when set, decides which characters may be typed.
class InputField : public Component {
public:
    DUO_COMPONENT(InputField)
    ComponentRole Role() const override { return ComponentRole::InputField; }

    std::string text;
    std::string Placeholder;
    int CharacterLimit = 0; // in characters (code points); 0 means no limit
    Ref<Text> TextComponent; // the label that shows the text, if any
    std::function<bool(char32_t)> Accept;

    bool IsFocused() const;
    void Focus();
    void Blur();

    // Appends UTF-8 text, character by character, as far as Accept and the
    // limit allow; control characters are never taken.
    void Type(std::string_view utf8);
    void Backspace();

    unsigned PointerHandlers() const override { return HandlesDown | HandlesUp | HandlesClick; }
    void OnPointerClick(const PointerEvent&) override { Focus(); }
    void Update() override;
};

}

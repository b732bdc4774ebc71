#pragma once

#include <functional>
#include <string>

#include "TextEntry.h"

namespace duo {

class Label;

// A one-line text entry. A press focuses it; typed text goes to the focused
// field. Accept, when set, decides which characters may be typed.
class InputField : public TextEntry {
public:
    DUO_COMPONENT(InputField)
    ComponentRole Role() const override { return ComponentRole::InputField; }

    std::string Text;
    std::string Placeholder;
    int MaxLength = 0; // in characters (code points); 0 means no limit
    Ref<Label> TextLabel; // the label that shows the text, if any
    std::function<bool(char32_t)> Accept;

    // Appends UTF-8 text, character by character, as far as Accept and the
    // limit allow; control characters are never taken.
    void Type(std::string_view utf8) override;
    void Backspace() override;
    void Submit() override { Unfocus(); }

    unsigned PointerHandlers() const override { return HandlesDown | HandlesUp | HandlesTap; }
    void OnTap(const PointerEvent&) override { Focus(); }
    std::string SpokenText() const override { return Placeholder; }
    void OnFrame() override;
};

}

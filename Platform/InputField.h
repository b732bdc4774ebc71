#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Math.h"
#include "TextEntry.h"

namespace duo {

class Label;

// Why a typed character did not go into the field.
enum class TypingRefusal {
    NotAccepted, // Accept refused it
    TooLong,     // the field holds MaxLength characters already
};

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
    // The label's colour while it shows the placeholder; when none, the
    // placeholder takes the label's own colour.
    std::optional<Color> PlaceholderColor;
    std::function<bool(char32_t)> Accept;
    // Told of each typed character that did not go in, and why, so that the
    // player can be shown why it did not appear. Control characters are
    // dropped without a word.
    std::function<void(char32_t, TypingRefusal)> OnRefused;
    // Called when the player is done typing (Enter), after the field has let
    // go of the focus.
    std::function<void()> OnSubmit;

    // Appends UTF-8 text, character by character, as far as Accept and the
    // limit allow; control characters are never taken.
    void Type(std::string_view utf8) override;
    void Backspace() override;
    void Submit() override;

    unsigned PointerHandlers() const override { return HandlesDown | HandlesUp | HandlesTap; }
    void OnTap(const PointerEvent&) override { Focus(); }
    std::string SpokenText() const override { return Placeholder; }
    void OnFrame() override;

private:
    bool m_showsPlaceholder = false;
    Color m_textColor {1, 1, 1, 1};
};

}

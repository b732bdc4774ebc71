#pragma once

#include <string>

#include "Component.h"

namespace duo {

enum class TextAlign { Left, Center, Right };

// A label drawn in the game's typeface inside its object's rect, wrapped to
// its width. With MaxLines and a MinFontSize below FontSize, a text that
// needs more lines, or has a word wider than the rect, is drawn smaller, and
// at the smallest size what still does not fit ends in an ellipsis.
class Label : public Component {
public:
    DUO_COMPONENT(Label)
    ComponentRole Role() const override { return ComponentRole::Label; }

    std::string Text;
    float FontSize = 48;
    duo::Color Color {1, 1, 1, 1};
    TextAlign Align = TextAlign::Center;
    bool Bold = false;
    int MaxLines = 0;
    float MinFontSize = 0;
};

}

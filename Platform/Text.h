#pragma once

#include <string>

#include "Component.h"

namespace duo {

enum class TextAlign { Left, Center, Right };

// A label drawn in the game's typeface inside its object's rect.
class Text : public Component {
public:
    DUO_COMPONENT(Text)
    ComponentRole Role() const override { return ComponentRole::Text; }

    std::string text;
    float FontSize = 48;
    Color color {1, 1, 1, 1};
    TextAlign Align = TextAlign::Center;
    bool Bold = false;
};

}

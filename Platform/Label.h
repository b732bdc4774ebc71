#pragma once

#include <string>

#include "Component.h"

namespace duo {

enum class TextAlign { Left, Center, Right };

// A label drawn in the game's typeface inside its object's rect.
class Label : public Component {
public:
    DUO_COMPONENT(Label)
    ComponentRole Role() const override { return ComponentRole::Label; }

    std::string Text;
    float FontSize = 48;
    duo::Color Color {1, 1, 1, 1};
    TextAlign Align = TextAlign::Center;
    bool Bold = false;
};

}

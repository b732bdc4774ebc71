#pragma once

#include "Component.h"

namespace duo {

// An edge drawn behind the object's image: the image's shape in Color,
// shifted by Offset in every direction.
class Outline : public Component {
public:
    DUO_COMPONENT(Outline)
    ComponentRole Role() const override { return ComponentRole::Outline; }

    duo::Color Color {0, 0, 0, 1};
    Vec2 Offset {1, -1};
};

}

#pragma once

#include "Component.h"

namespace duo {

// An edge drawn behind the object's image: the image's shape in EffectColor,
// shifted by EffectDistance in every direction.
class Outline : public Component {
public:
    DUO_COMPONENT(Outline)
    ComponentRole Role() const override { return ComponentRole::Outline; }

    Color EffectColor {0, 0, 0, 1};
    Vec2 EffectDistance {1, -1};
};

}

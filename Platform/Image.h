#pragma once

#include "Component.h"
#include "Picture.h"

namespace duo {

// A picture or a plain coloured rectangle filling its object's rect. An image
// that is a press target catches presses; one that is not lets them through.
class Image : public Component {
public:
    DUO_COMPONENT(Image)
    ComponentRole Role() const override { return ComponentRole::Image; }
    bool IsPressTarget() const override { return ReceivesPresses; }

    PictureRef Picture;
    duo::Color Color {1, 1, 1, 1};
    bool ReceivesPresses = true;

    // Sizes the object to the picture's own size.
    void FitToPicture();
};

}

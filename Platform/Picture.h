// A picture, described rather than stored so every backend can draw it sharp
// at any size: a simple shape, or a figure of outlines painted in the
// picture's three colours. Images tint it with their colour.
#pragma once

#include <memory>
#include <string>

#include "Figure.h"
#include "Math.h"

namespace duo {

enum class PictureShape { Rect, RoundedRect, Circle, Ring, Figure };

// Every shape fills the rect of the image that shows it; Radius is in the
// picture's native units and scales with the image. A figure keeps its own
// proportions, centred in the rect.
struct Picture {
    std::string Name;
    PictureShape Shape = PictureShape::Rect;
    float NativeWidth = 100;
    float NativeHeight = 100;
    float Radius = 0;      // corner radius of a rounded rectangle, line width of a ring
    std::shared_ptr<const duo::Figure> Drawing;  // what a figure picture draws
    Color BodyColor {1, 1, 1, 1};
    Color EdgeColor {0, 0, 0, 1};
    Color DetailColor {0, 0, 0, 1};
    friend bool operator==(const Picture&, const Picture&) = default;
};

using PictureRef = std::shared_ptr<const Picture>;

}

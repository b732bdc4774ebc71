// A picture, described rather than stored so every backend can draw it sharp
// at any size: a font glyph drawn as a filled body under its outline, or a
// simple shape. Images tint it with their colour.
#pragma once

#include <memory>
#include <string>

#include "Math.h"

namespace duo {

enum class PictureShape { Rect, RoundedRect, Circle, Ring, Glyph };

// Every shape fills the rect of the image that shows it; Radius is in the
// picture's native units and scales with the image.
struct Picture {
    std::string Name;
    PictureShape Shape = PictureShape::Rect;
    float NativeWidth = 100;
    float NativeHeight = 100;
    float Radius = 0;      // corner radius of a rounded rectangle, line width of a ring
    char32_t Body = 0;     // glyph drawn filled with BodyColor
    char32_t Outline = 0;  // glyph drawn over it with EdgeColor
    Color BodyColor {1, 1, 1, 1};
    Color EdgeColor {0, 0, 0, 1};
    friend bool operator==(const Picture&, const Picture&) = default;
};

using PictureRef = std::shared_ptr<const Picture>;

}

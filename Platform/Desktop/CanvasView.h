// How a rectangle of the canvas maps onto a grid of pixels: scaled to fit,
// centred, with bars on the sides that are left over (letterboxing). Canvas
// units have y up and the origin at the canvas centre; pixels have y down.
#pragma once

#include "Platform/Math.h"
#include "Platform/World.h"

namespace duo::desktop {

// A rectangle of the canvas, in canvas units around its centre.
struct CanvasArea {
    Vec2 Centre;
    float Width = World::CanvasWidth;
    float Height = World::CanvasHeight;
};

struct CanvasView {
    float Scale = 1;       // pixels per canvas unit
    Vec2 PixelCentre;      // where the area's centre lands, in pixels
    Vec2 AreaCentre;       // the area's centre, in canvas units
    int PixelWidth = 0;
    int PixelHeight = 0;

    static CanvasView Fit(int pixel_width, int pixel_height, const CanvasArea& area = {})
    {
        CanvasView view;
        view.PixelWidth = pixel_width;
        view.PixelHeight = pixel_height;
        float sx = area.Width > 0 ? static_cast<float>(pixel_width) / area.Width : 0;
        float sy = area.Height > 0 ? static_cast<float>(pixel_height) / area.Height : 0;
        view.Scale = sx < sy ? sx : sy;
        view.PixelCentre = {static_cast<float>(pixel_width) / 2, static_cast<float>(pixel_height) / 2};
        view.AreaCentre = area.Centre;
        return view;
    }

    // Canvas to pixels, as an affine map (it flips y).
    Affine ToPixels() const
    {
        return {Scale, 0, 0, -Scale, PixelCentre.x - AreaCentre.x * Scale, PixelCentre.y + AreaCentre.y * Scale};
    }
    Vec2 ToPixel(Vec2 canvas) const { return ToPixels().Apply(canvas); }
    Vec2 ToCanvas(Vec2 pixel) const
    {
        if (Scale <= 0)
            return AreaCentre;
        return {AreaCentre.x + (pixel.x - PixelCentre.x) / Scale, AreaCentre.y - (pixel.y - PixelCentre.y) / Scale};
    }
};

}

/*
 * Draws white bitmaps in which alpha alone carries the shape. RasterShape gets alpha from each
 * pixel centre's signed distance to the edge, negative inside; RasterOutline gets it from shifted
 * samples of an existing mask. Both resize the output first, which discards what it held.
 */
#include "Platform/Desktop/Raster.h"

#include <algorithm>
#include <cmath>


namespace duo::desktop {

// Negative sizes become 0, and every byte is cleared even when the size stays the same.
void Bitmap::Resize(int width, int height)
{
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    Rgba.assign(static_cast<size_t>(Width) * Height * 4, 0);
}

namespace {

// Turns distance into a ramp one pixel wide: -0.5 gives 1, the edge itself 0.5, and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void FillWhite(Bitmap& out)
{
    for (size_t i = 0; i < out.Rgba.size(); i += 4)
        out.Rgba[i] = out.Rgba[i + 1] = out.Rgba[i + 2] = 255;
}

// Folds the point into one corner by symmetry. With halves of 10 and a radius of 4, (10, 0) gives
// qx 4 and qy -6, so 4 - 4 = 0, on the edge; the centre gives -6 - 4 = -10.
float RoundedBoxDistance(float px, float py, float half_w, float half_h, float radius)
{
    float qx = std::abs(px) - half_w + radius;
    float qy = std::abs(py) - half_h + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

// Exact for a circle, an estimate otherwise: k is 1 on the edge and is scaled by the shorter half.
// Both halves must be above zero.
float EllipseDistance(float px, float py, float half_w, float half_h)
{
    if (std::abs(half_w - half_h) < 0.01f)
        return std::hypot(px, py) - half_w;
    float k = std::hypot(px / half_w, py / half_h);
    return (k - 1) * std::min(half_w, half_h);
}

float Sample(const Bitmap& mask, float x, float y)
{
    // Bilinear, with transparent pixels outside.
    float fx = x - 0.5f, fy = y - 0.5f;
    // Rounded down rather than toward zero, so -0.3 falls in pixel -1, outside the mask.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int px, int py) -> float {
        if (px < 0 || py < 0 || px >= mask.Width || py >= mask.Height)
            return 0;
        return mask.Alpha(px, py) / 255.0f;
    };
    float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

}

void RasterShape(const Picture* picture, int width, int height, int pad, Bitmap& out)
{
    out.Resize(width, height);
    FillWhite(out);
    float half_w = (width - 2.0f * pad) / 2;
    float half_h = (height - 2.0f * pad) / 2;
    // Padding that leaves no room yields a fully transparent bitmap.
    if (half_w <= 0 || half_h <= 0)
        return;
    PictureShape shape = picture ? picture->Shape : PictureShape::Rect;
    // Radii are in the picture's own units and scale with it.
    float unit = 1;
    // A 100 by 50 picture drawn 200 by 200 has the factors 2 and 4; the smaller wins, so a radius
    // of 8 becomes 16.
    if (picture && picture->NativeWidth > 0 && picture->NativeHeight > 0)
        unit = std::min(2 * half_w / picture->NativeWidth, 2 * half_h / picture->NativeHeight);
    float radius = picture ? std::clamp(picture->Radius * unit, 0.0f, std::min(half_w, half_h)) : 0;
    float cx = width / 2.0f, cy = height / 2.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            float d = 0;
            switch (shape) {
            case PictureShape::RoundedRect:
                d = RoundedBoxDistance(px, py, half_w, half_h, radius);
                break;
            case PictureShape::Circle:
                d = EllipseDistance(px, py, half_w, half_h);
                break;
            case PictureShape::Ring: {
                float outer = EllipseDistance(px, py, half_w, half_h);
                // For a ring the radius is the line's width, at least one pixel. The band lies
                // within the outer edge: at width 4, distances 0 and -4 are its borders and -2 its
                // middle.
                float line = std::max(radius, 1.0f);
                d = std::abs(outer + line / 2) - line / 2;
                break;
            }
            case PictureShape::Rect:
            case PictureShape::Figure:
                d = std::max(std::abs(px) - half_w, std::abs(py) - half_h);
                break;
            }
            out.Rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = ToByte(Coverage(d));
        }
    }
}

// The mask and the output must be different bitmaps, since resizing clears the output before the
// mask is read.
void RasterOutline(const Bitmap& mask, float shift_x, float shift_y, Bitmap& out)
{
    shift_x = std::abs(shift_x), shift_y = std::abs(shift_y);
    // The small allowance keeps rounding noise from adding a column: 2.00001 still pads by 2,
    // while 2.3 pads by 3.
    int pad_x = static_cast<int>(std::ceil(shift_x - 1e-4f));
    int pad_y = static_cast<int>(std::ceil(shift_y - 1e-4f));
    out.Resize(mask.Width + 2 * pad_x, mask.Height + 2 * pad_y);
    FillWhite(out);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            float mx = x + 0.5f - pad_x, my = y + 0.5f - pad_y;
            float v = 0;
            // The strongest of the four diagonal copies is taken, not their sum, so overlaps do
            // not thicken soft edges.
            for (float sx : {-shift_x, shift_x})
                for (float sy : {-shift_y, shift_y})
                    v = std::max(v, Sample(mask, mx - sx, my - sy));
            out.Rgba[(static_cast<size_t>(y) * out.Width + x) * 4 + 3] = ToByte(v);
        }
    }
}

}

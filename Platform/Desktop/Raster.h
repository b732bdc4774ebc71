// Pictures drawn on the CPU at the exact pixel size they are shown at, so the
// renderer only ever copies them: shapes with smooth edges from their signed
// distance, figures (drawn by the platform's RasterFigure), and outline edges.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Picture.h"

namespace duo::desktop {

// Straight (not premultiplied) RGBA, four bytes a pixel, rows top to bottom.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;

    void Resize(int width, int height);
    uint8_t Alpha(int x, int y) const { return Rgba[(static_cast<size_t>(y) * Width + x) * 4 + 3]; }
};

// A shape (or a plain rectangle when `picture` is null or not a shape) filling
// a width x height box less `pad` transparent pixels on every side: white,
// with its coverage as alpha, so a tint gives it its colour.
void RasterShape(const Picture* picture, int width, int height, int pad, Bitmap& out);

// The silhouette of `mask` shifted by (+-shift_x, +-shift_y) pixels, the four
// diagonal ways at once, as one white picture grown by the shift on every side.
void RasterOutline(const Bitmap& mask, float shift_x, float shift_y, Bitmap& out);

}

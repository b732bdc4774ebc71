// Draws figure pictures into pixels on the CPU: the desktop makes textures
// of them. The page gives the same paths to the browser's own filling and
// stroking, which drew the menu's pieces in a third of the time this code
// took there in WebAssembly; the two differ only in how finely they place an edge.
#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

namespace duo {

// The largest picture drawn, in pixels (width times height); a figure is
// never shown anywhere near this big.
inline constexpr long MaxFigurePixels = 2048L * 2048L;

// A figure picture fitted into a width x height box less `pad` transparent
// pixels on every side, centred and keeping its proportions, its inks in the
// picture's colours multiplied by `tint`. Straight (not premultiplied) RGBA,
// four bytes a pixel, rows top to bottom. With `silhouette` every covered
// pixel is white with its coverage as alpha, which is what an outline of the
// picture is made of. False, with `rgba` empty, when the picture has no
// figure or the box is empty or too big.
bool RasterFigure(const Picture& picture, Color tint, int width, int height, int pad, bool silhouette,
                  std::vector<uint8_t>& rgba);

}

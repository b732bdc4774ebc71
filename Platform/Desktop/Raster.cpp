#include "Platform/Desktop/Raster.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Platform/Desktop/FontLibrary.h"

namespace duo::desktop {

void Bitmap::Resize(int width, int height)
{
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    Rgba.assign(static_cast<size_t>(Width) * Height * 4, 0);
}

namespace {

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void FillWhite(Bitmap& out)
{
    for (size_t i = 0; i < out.Rgba.size(); i += 4)
        out.Rgba[i] = out.Rgba[i + 1] = out.Rgba[i + 2] = 255;
}

float RoundedBoxDistance(float px, float py, float half_w, float half_h, float radius)
{
    float qx = std::abs(px) - half_w + radius;
    float qy = std::abs(py) - half_h + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float EllipseDistance(float px, float py, float half_w, float half_h)
{
    if (std::abs(half_w - half_h) < 0.01f)
        return std::hypot(px, py) - half_w;
    float k = std::hypot(px / half_w, py / half_h);
    return (k - 1) * std::min(half_w, half_h);
}

// A TTF glyph surface read back as alpha, with its ink box.
struct GlyphCoverage {
    SDL_Surface* Surface = nullptr; // RGBA32
    int MinX = 0, MinY = 0, MaxX = -1, MaxY = -1;
    ~GlyphCoverage()
    {
        if (Surface)
            SDL_FreeSurface(Surface);
    }
    bool HasInk() const { return MaxX >= MinX; }
    float At(int x, int y) const
    {
        if (!Surface || x < 0 || y < 0 || x >= Surface->w || y >= Surface->h)
            return 0;
        auto* row = static_cast<const uint8_t*>(Surface->pixels) + static_cast<size_t>(y) * Surface->pitch;
        return row[x * 4 + 3] / 255.0f;
    }
};

void RenderGlyph(TTF_Font* font, char32_t code, GlyphCoverage& out)
{
    if (code == 0 || !TTF_GlyphIsProvided32(font, code))
        return;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color {255, 255, 255, 255});
    if (!rendered)
        return;
    out.Surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!out.Surface)
        return;
    out.MinX = out.Surface->w;
    out.MinY = out.Surface->h;
    for (int y = 0; y < out.Surface->h; ++y)
        for (int x = 0; x < out.Surface->w; ++x)
            if (out.At(x, y) > 0) {
                out.MinX = std::min(out.MinX, x);
                out.MaxX = std::max(out.MaxX, x);
                out.MinY = std::min(out.MinY, y);
                out.MaxY = std::max(out.MaxY, y);
            }
}

// The ink box of a glyph in font units at a pixel size, from its metrics.
bool InkBox(TTF_Font* font, char32_t code, int& min_x, int& max_x, int& min_y, int& max_y)
{
    if (code == 0 || !TTF_GlyphIsProvided32(font, code))
        return false;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, code, &min_x, &max_x, &min_y, &max_y, &advance) != 0)
        return false;
    return max_x > min_x && max_y > min_y;
}

float Sample(const Bitmap& mask, float x, float y)
{
    // Bilinear, with transparent pixels outside.
    float fx = x - 0.5f, fy = y - 0.5f;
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
    if (half_w <= 0 || half_h <= 0)
        return;
    PictureShape shape = picture ? picture->Shape : PictureShape::Rect;
    // Radii are in the picture's own units and scale with it.
    float unit = 1;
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
                float line = std::max(radius, 1.0f);
                d = std::abs(outer + line / 2) - line / 2;
                break;
            }
            case PictureShape::Rect:
            case PictureShape::Glyph:
                d = std::max(std::abs(px) - half_w, std::abs(py) - half_h);
                break;
            }
            out.Rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = ToByte(Coverage(d));
        }
    }
}

bool RasterGlyph(FontLibrary& fonts, const Picture& picture, int width, int height, int pad, bool mask, Bitmap& out)
{
    out.Resize(width, height);
    int inner_w = width - 2 * pad, inner_h = height - 2 * pad;
    if (inner_w <= 0 || inner_h <= 0)
        return false;

    // Fit the two glyphs' common ink box into the box, measured large.
    constexpr int Nominal = 1000;
    TTF_Font* nominal = fonts.Get(false, Nominal);
    if (!nominal)
        return false;
    int ink_min_x = 1 << 30, ink_max_x = -(1 << 30), ink_min_y = 1 << 30, ink_max_y = -(1 << 30);
    bool any = false;
    for (char32_t code : {picture.Body, picture.Outline}) {
        int a, b, c, d;
        if (InkBox(nominal, code, a, b, c, d)) {
            ink_min_x = std::min(ink_min_x, a), ink_max_x = std::max(ink_max_x, b);
            ink_min_y = std::min(ink_min_y, c), ink_max_y = std::max(ink_max_y, d);
            any = true;
        }
    }
    if (!any)
        return false;
    float fit = std::min(static_cast<float>(inner_w) / (ink_max_x - ink_min_x),
                         static_cast<float>(inner_h) / (ink_max_y - ink_min_y));
    int size = std::max(1, static_cast<int>(std::floor(Nominal * fit)));
    TTF_Font* font = fonts.Get(false, size);
    if (!font)
        return false;

    GlyphCoverage body, edge;
    RenderGlyph(font, picture.Body, body);
    RenderGlyph(font, picture.Outline, edge);
    if (!body.HasInk() && !edge.HasInk())
        return false;
    // Both glyphs share their origin, so one ink box places them together.
    int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    for (const GlyphCoverage* g : {&body, &edge})
        if (g->HasInk()) {
            min_x = std::min(min_x, g->MinX), max_x = std::max(max_x, g->MaxX);
            min_y = std::min(min_y, g->MinY), max_y = std::max(max_y, g->MaxY);
        }
    int ink_w = max_x - min_x + 1, ink_h = max_y - min_y + 1;
    int shift_x = pad + (inner_w - ink_w) / 2 - min_x;
    int shift_y = pad + (inner_h - ink_h) / 2 - min_y;

    // The body is the pieces' whole silhouette: the filled glyph's cut-outs
    // and the outline glyph's inside are filled too, so nothing of the board
    // shows through a piece. Whatever the outside cannot reach is inside.
    std::vector<float> ink(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ink[static_cast<size_t>(y) * width + x] =
                std::max(body.At(x - shift_x, y - shift_y), edge.At(x - shift_x, y - shift_y));
    std::vector<uint8_t> outside(ink.size(), 0);
    std::vector<int> stack;
    auto reach = [&](int x, int y) {
        size_t i = static_cast<size_t>(y) * width + x;
        if (!outside[i] && ink[i] < 0.5f) {
            outside[i] = 1;
            stack.push_back(static_cast<int>(i));
        }
    };
    for (int x = 0; x < width; ++x)
        reach(x, 0), reach(x, height - 1);
    for (int y = 0; y < height; ++y)
        reach(0, y), reach(width - 1, y);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % width, y = i / width;
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < width)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < height)
            reach(x, y + 1);
    }
    auto silhouette = [&](int x, int y) {
        size_t i = static_cast<size_t>(y) * width + x;
        if (outside[i])
            return ink[i];
        // The outer rim keeps its smooth edge; everything within is solid.
        bool rim = (x > 0 && outside[i - 1]) || (x + 1 < width && outside[i + 1]) ||
            (y > 0 && outside[i - width]) || (y + 1 < height && outside[i + width]);
        return rim ? ink[i] : 1.0f;
    };

    const Color& bc = picture.BodyColor;
    const Color& ec = picture.EdgeColor;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float ab = silhouette(x, y);
            float ae = edge.HasInk() ? edge.At(x - shift_x, y - shift_y) : 0;
            uint8_t* p = &out.Rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (mask) {
                p[0] = p[1] = p[2] = 255;
                p[3] = ToByte(ab);
                continue;
            }
            // The edge glyph over the body glyph, each with its colour's alpha.
            float sb = ab * bc.a, se = ae * ec.a;
            float a = se + sb * (1 - se);
            float r = ec.r, g = ec.g, b = ec.b; // transparent pixels keep the edge colour, so filtering adds no dark fringe
            if (a > 0) {
                r = (ec.r * se + bc.r * sb * (1 - se)) / a;
                g = (ec.g * se + bc.g * sb * (1 - se)) / a;
                b = (ec.b * se + bc.b * sb * (1 - se)) / a;
            }
            p[0] = ToByte(r), p[1] = ToByte(g), p[2] = ToByte(b), p[3] = ToByte(a);
        }
    }
    return true;
}

void RasterOutline(const Bitmap& mask, float shift_x, float shift_y, Bitmap& out)
{
    shift_x = std::abs(shift_x), shift_y = std::abs(shift_y);
    int pad_x = static_cast<int>(std::ceil(shift_x - 1e-4f));
    int pad_y = static_cast<int>(std::ceil(shift_y - 1e-4f));
    out.Resize(mask.Width + 2 * pad_x, mask.Height + 2 * pad_y);
    FillWhite(out);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            float mx = x + 0.5f - pad_x, my = y + 0.5f - pad_y;
            float v = 0;
            for (float sx : {-shift_x, shift_x})
                for (float sy : {-shift_y, shift_y})
                    v = std::max(v, Sample(mask, mx - sx, my - sy));
            out.Rgba[(static_cast<size_t>(y) * out.Width + x) * 4 + 3] = ToByte(v);
        }
    }
}

}

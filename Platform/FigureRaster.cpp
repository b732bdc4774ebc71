#include "FigureRaster.h"

#include <algorithm>
#include <cmath>

namespace duo {

namespace {

// How far a flattened curve may stray from the true one, in pixels.
constexpr float Tolerance = 0.08f;

// Rounded to the nearest byte (halves up, as every value here is positive).
// Written into its callers: built for size, the browser's program would
// otherwise call it four times a pixel.
[[gnu::always_inline]] inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Figure units to pixels: a scale and an offset, the same both ways.
struct Placement {
    float Scale = 1;
    float Left = 0;
    float Top = 0;
    Vec2 operator()(Vec2 p) const { return {Left + p.x * Scale, Top + p.y * Scale}; }
};

// The length of a vector; plain, the values here are small.
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 CubicAt(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t)
{
    float u = 1 - t;
    float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// The path as a polyline in pixels; a closed path ends where it started.
void Flatten(const FigurePath& path, const Placement& place, std::vector<Vec2>& out)
{
    out.clear();
    Vec2 from = place(path.Start);
    out.push_back(from);
    for (const FigurePath::Segment& segment : path.Segments) {
        Vec2 to = place(segment.End);
        if (!segment.Straight) {
            Vec2 c1 = place(segment.Control1), c2 = place(segment.Control2);
            // A polyline of n even steps strays at most 3/4 of the control
            // polygon's largest second difference over n squared.
            Vec2 d1 = from - c1 * 2 + c2, d2 = c1 - c2 * 2 + to;
            float bend = std::max(Length(d1), Length(d2));
            int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75f * bend / Tolerance))), 1, 256);
            for (int i = 1; i < steps; ++i)
                out.push_back(CubicAt(from, c1, c2, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        out.push_back(to);
        from = to;
    }
    if (path.Closed && !(out.front() == out.back()))
        out.push_back(out.front());
}

// Filled areas by the exact area each edge covers: every edge adds, in the
// cells it crosses, the signed part of the cell to its right; summing a row
// from the left then gives each pixel's coverage. Paths that run the same
// way add up (and saturate), paths that run the other way cut holes.
class AreaCells {
public:
    AreaCells(int width, int height) : m_width(width), m_height(height), m_cells(static_cast<size_t>(width + 2) * height, 0) {}

    void AddEdge(Vec2 a, Vec2 b)
    {
        if (a.y == b.y)
            return;
        float direction = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            direction = -1;
        }
        float slope = (b.x - a.x) / (b.y - a.y);
        float first = std::max(a.y, 0.0f), last = std::min(b.y, static_cast<float>(m_height));
        if (first >= last)
            return;
        for (int row = static_cast<int>(std::floor(first)); row < m_height && static_cast<float>(row) < last; ++row) {
            float top = std::max(first, static_cast<float>(row));
            float bottom = std::min(last, static_cast<float>(row + 1));
            if (bottom <= top)
                continue;
            AddPiece(row, a.x + (top - a.y) * slope, a.x + (bottom - a.y) * slope, (bottom - top) * direction);
        }
    }

    // Each pixel's coverage, 0 to 1, into `out` (rows `stride` long) with
    // the cells' corner at (left, top).
    void Resolve(std::vector<float>& out, int stride, int left, int top) const
    {
        for (int y = 0; y < m_height; ++y) {
            const float* row = &m_cells[static_cast<size_t>(y) * (m_width + 2)];
            float* target = &out[static_cast<size_t>(y + top) * stride + left];
            float sum = 0;
            for (int x = 0; x < m_width; ++x) {
                sum += row[x];
                target[x] = std::min(1.0f, std::abs(sum));
            }
        }
    }

private:
    // An edge's piece within one row, from x0 at its top to x1 at its bottom,
    // `rise` high (negative when it runs upward).
    void AddPiece(int row, float x0, float x1, float rise)
    {
        float* cells = &m_cells[static_cast<size_t>(row) * (m_width + 2)];
        float right = static_cast<float>(m_width);
        // Left of the box an edge covers the whole row; right of it, nothing.
        float lo = std::clamp(std::min(x0, x1), 0.0f, right);
        float hi = std::clamp(std::max(x0, x1), 0.0f, right);
        if (hi - lo < 1e-6f) {
            int cell = std::min(static_cast<int>(lo), m_width);
            float inside = lo - static_cast<float>(cell);
            cells[cell] += rise * (1 - inside);
            cells[cell + 1] += rise * inside;
            return;
        }
        float span = hi - lo;
        for (int cell = static_cast<int>(lo); cell <= m_width && static_cast<float>(cell) < hi; ++cell) {
            float from = std::max(lo, static_cast<float>(cell));
            float to = std::min(hi, static_cast<float>(cell + 1));
            if (to <= from)
                continue;
            float part = rise * (to - from) / span;
            float inside = (from + to) / 2 - static_cast<float>(cell);
            cells[cell] += part * (1 - inside);
            cells[cell + 1] += part * inside;
        }
    }

    int m_width;
    int m_height;
    std::vector<float> m_cells;
};

// A line from a to b, `width` pixels wide with round ends, into `coverage`:
// each pixel keeps the most any line gives it.
void AddLine(std::vector<float>& coverage, int width, int height, Vec2 a, Vec2 b, float line)
{
    float half = line / 2;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
    Vec2 along = b - a;
    float length2 = along.x * along.x + along.y * along.y;
    // Pixels farther than this get nothing from the line.
    float far = line >= 1 ? half + 0.5f : 1.0f;
    float far2 = far * far;
    for (int y = y0; y <= y1; ++y) {
        float* row = &coverage[static_cast<size_t>(y) * width];
        for (int x = x0; x <= x1; ++x) {
            // Where a line before has covered the pixel, no other adds to it.
            if (row[x] >= 1)
                continue;
            Vec2 p {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Vec2 from_a = p - a;
            float t = length2 > 0 ? std::clamp((from_a.x * along.x + from_a.y * along.y) / length2, 0.0f, 1.0f) : 0;
            Vec2 off = p - (a + along * t);
            float distance2 = off.x * off.x + off.y * off.y;
            if (distance2 >= far2)
                continue;
            float distance = std::sqrt(distance2);
            // A line thinner than a pixel is drawn fainter rather than thinner.
            float c = line >= 1 ? std::clamp(half + 0.5f - distance, 0.0f, 1.0f)
                                : line * std::clamp(1 - distance, 0.0f, 1.0f);
            row[x] = std::max(row[x], c);
        }
    }
}

}

bool RasterFigure(const Picture& picture, Color tint, int width, int height, int pad, bool silhouette,
                  std::vector<uint8_t>& rgba)
{
    rgba.clear();
    const Figure* figure = picture.Drawing.get();
    int inner_w = width - 2 * pad, inner_h = height - 2 * pad;
    if (!figure || inner_w <= 0 || inner_h <= 0 || figure->Width <= 0 || figure->Height <= 0 ||
        static_cast<long>(width) * height > MaxFigurePixels)
        return false;

    Placement place;
    place.Scale = std::min(static_cast<float>(inner_w) / figure->Width, static_cast<float>(inner_h) / figure->Height);
    place.Left = static_cast<float>(pad) + (static_cast<float>(inner_w) - figure->Width * place.Scale) / 2;
    place.Top = static_cast<float>(pad) + (static_cast<float>(inner_h) - figure->Height * place.Scale) / 2;

    size_t pixels = static_cast<size_t>(width) * height;
    std::vector<float> painted(pixels * 4, 0); // premultiplied
    std::vector<float> coverage(pixels, 0.0f);
    std::vector<std::vector<Vec2>> lines;
    for (const FigurePart& part : figure->Parts) {
        // Each part is drawn only over the box its paths reach.
        lines.resize(part.Paths.size());
        float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f;
        for (size_t k = 0; k < part.Paths.size(); ++k) {
            Flatten(part.Paths[k], place, lines[k]);
            for (Vec2 p : lines[k]) {
                min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
                min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
            }
        }
        float line = part.LineWidth * place.Scale;
        float reach = part.LineWidth > 0 ? line / 2 + 2 : 1;
        int x0 = std::max(0, static_cast<int>(std::floor(min_x - reach)));
        int y0 = std::max(0, static_cast<int>(std::floor(min_y - reach)));
        int x1 = std::min(width, static_cast<int>(std::ceil(max_x + reach)));
        int y1 = std::min(height, static_cast<int>(std::ceil(max_y + reach)));
        if (part.Paths.empty() || x1 <= x0 || y1 <= y0)
            continue;
        for (int y = y0; y < y1; ++y)
            std::fill_n(&coverage[static_cast<size_t>(y) * width + x0], x1 - x0, 0.0f);
        if (part.LineWidth > 0) {
            for (const std::vector<Vec2>& points : lines) {
                for (size_t i = 1; i < points.size(); ++i)
                    AddLine(coverage, width, height, points[i - 1], points[i], line);
                if (points.size() == 1)
                    AddLine(coverage, width, height, points[0], points[0], line);
            }
        } else {
            AreaCells cells(x1 - x0, y1 - y0);
            Vec2 origin {static_cast<float>(x0), static_cast<float>(y0)};
            for (const std::vector<Vec2>& points : lines) {
                for (size_t i = 1; i < points.size(); ++i)
                    cells.AddEdge(points[i - 1] - origin, points[i] - origin);
                // Filling treats every path as closed.
                if (points.size() > 1 && !(points.front() == points.back()))
                    cells.AddEdge(points.back() - origin, points.front() - origin);
            }
            cells.Resolve(coverage, width, x0, y0);
        }
        Color ink = part.Ink == FigureInk::Body ? picture.BodyColor
            : part.Ink == FigureInk::Edge       ? picture.EdgeColor
                                                : picture.DetailColor;
        ink = Times(ink, tint);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                size_t i = static_cast<size_t>(y) * width + x;
                float a = coverage[i] * ink.a;
                if (a <= 0)
                    continue;
                float* p = &painted[i * 4];
                float keep = 1 - a;
                p[0] = ink.r * a + p[0] * keep;
                p[1] = ink.g * a + p[1] * keep;
                p[2] = ink.b * a + p[2] * keep;
                p[3] = a + p[3] * keep;
            }
        }
    }

    // Transparent pixels keep the edge colour, so that filtering the picture
    // brings in no stray colour at its rim.
    Color rim = Times(picture.EdgeColor, tint);
    rgba.resize(pixels * 4);
    const uint8_t rim_rgb[3] = {ToByte(rim.r), ToByte(rim.g), ToByte(rim.b)};
    for (size_t i = 0; i < pixels; ++i) {
        const float* p = &painted[i * 4];
        uint8_t* out = &rgba[i * 4];
        float a = p[3];
        if (silhouette) {
            out[0] = out[1] = out[2] = 255;
        } else if (a > 1e-6f) {
            out[0] = ToByte(p[0] / a), out[1] = ToByte(p[1] / a), out[2] = ToByte(p[2] / a);
        } else {
            out[0] = rim_rgb[0], out[1] = rim_rgb[1], out[2] = rim_rgb[2];
        }
        out[3] = ToByte(a);
    }
    return true;
}

}

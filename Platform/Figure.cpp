#include "Figure.h"

#include <algorithm>

namespace duo {

namespace {
// The control distance that makes a cubic quarter arc of a unit circle.
constexpr float ArcHandle = 0.5522847f;
}

FigurePath& FigurePath::Line(Vec2 to)
{
    Vec2 from = Last();
    Segments.push_back({from + (to - from) * (1.0f / 3), from + (to - from) * (2.0f / 3), to, true});
    return *this;
}

FigurePath& FigurePath::Curve(Vec2 control1, Vec2 control2, Vec2 to)
{
    Segments.push_back({control1, control2, to, false});
    return *this;
}

FigurePath& FigurePath::Bend(Vec2 control, Vec2 to)
{
    Vec2 from = Last();
    return Curve(from + (control - from) * (2.0f / 3), to + (control - to) * (2.0f / 3), to);
}

FigurePath FigurePath::Ellipse(Vec2 centre, float rx, float ry)
{
    float hx = rx * ArcHandle, hy = ry * ArcHandle;
    float cx = centre.x, cy = centre.y;
    FigurePath path({cx + rx, cy});
    path.Curve({cx + rx, cy + hy}, {cx + hx, cy + ry}, {cx, cy + ry});
    path.Curve({cx - hx, cy + ry}, {cx - rx, cy + hy}, {cx - rx, cy});
    path.Curve({cx - rx, cy - hy}, {cx - hx, cy - ry}, {cx, cy - ry});
    path.Curve({cx + hx, cy - ry}, {cx + rx, cy - hy}, {cx + rx, cy});
    return path;
}

FigurePath FigurePath::Circle(Vec2 centre, float radius) { return Ellipse(centre, radius, radius); }

FigurePath FigurePath::RoundedBox(float left, float top, float right, float bottom, float radius)
{
    float r = std::clamp(radius, 0.0f, std::min(right - left, bottom - top) / 2);
    float h = r * (1 - ArcHandle);
    // Clockwise on the screen (y down), as the circles run.
    FigurePath path({left + r, top});
    path.Line({right - r, top});
    path.Curve({right - h, top}, {right, top + h}, {right, top + r});
    path.Line({right, bottom - r});
    path.Curve({right, bottom - h}, {right - h, bottom}, {right - r, bottom});
    path.Line({left + r, bottom});
    path.Curve({left + h, bottom}, {left, bottom - h}, {left, bottom - r});
    path.Line({left, top + r});
    path.Curve({left, top + h}, {left + h, top}, {left + r, top});
    return path;
}

FigurePath FigurePath::Polygon(const std::vector<Vec2>& points)
{
    FigurePath path(points.empty() ? Vec2 {} : points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.Line(points[i]);
    return path;
}

void Figure::Fill(FigureInk ink, std::vector<FigurePath> paths) { Parts.push_back({ink, 0, std::move(paths)}); }

void Figure::Stroke(FigureInk ink, float width, std::vector<FigurePath> paths)
{
    Parts.push_back({ink, width, std::move(paths)});
}

}

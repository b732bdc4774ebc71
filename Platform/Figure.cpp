/*
 * Builds figures out of cubic paths, either through calls or from a row of numbers. Line, Bend and
 * the ready-made shapes all come down to cubic segments that start where the last one ended, so a
 * renderer has one kind of segment to handle. FigureFromData reads the codes in order, gathers one
 * path at a time and copies it into the current parts when the next path or part begins.
 */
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
    // Controls at the thirds keep the cubic straight and evenly paced: a line from 0 to 30 gets 10
    // and 20.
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
    // Raises a quadratic curve to the identical cubic: from (0, 0) by control (30, 60) to (60, 0),
    // the controls become (20, 40) and (40, 40).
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
    // Limits the radius to half the shorter side, so corners cannot overlap: a 100 x 40 box asked
    // for 30 gets 20. The edges must come in order, since clamp needs an upper bound that is not
    // below 0.
    float r = std::clamp(radius, 0.0f, std::min(right - left, bottom - top) / 2);
    // Measured from the corner, not from the arc's end, hence 1 minus the handle: a radius of 10
    // gives about 4.5.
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

// The last side is not added, because the path stays closed by default. No points give an empty
// path at the origin.
FigurePath FigurePath::Polygon(const std::vector<Vec2>& points)
{
    FigurePath path(points.empty() ? Vec2 {} : points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.Line(points[i]);
    return path;
}

Figure FigureFromData(float width, float height, std::span<const float> data)
{
    Figure figure;
    figure.Width = width;
    figure.Height = height;
    size_t at = 0;
    // Reading past the end gives 0, so data cut short still yields a figure.
    auto number = [&] { return at < data.size() ? data[at++] : 0.0f; };
    auto point = [&] {
        float x = number();
        return Vec2 {x, number()};
    };
    auto ink = [&] { return static_cast<FigureInk>(std::clamp(static_cast<int>(number()), 0, 2)); };
    // The parts the paths being written go to, and the path being written.
    size_t group = 0;
    FigurePath path;
    bool writing = false;
    // Copies the path into every part from group on. After Outlined on a figure with three parts,
    // group is 3 and both part 3 (the fill) and part 4 (the line) receive it.
    auto finish = [&] {
        if (writing)
            for (size_t k = group; k < figure.Parts.size(); ++k)
                figure.Parts[k].Paths.push_back(path);
        writing = false;
    };
    auto begin = [&](FigurePath started) {
        finish();
        path = std::move(started);
        writing = true;
    };
    while (at < data.size()) {
        float code = number();
        if (code == FigureData::Fill || code == FigureData::Stroke || code == FigureData::Outlined) {
            // Must come before group moves on, or the last path would land in the new part.
            finish();
            group = figure.Parts.size();
            // The fill goes in before the line, so the line is painted over it.
            if (code != FigureData::Stroke)
                figure.Parts.push_back({ink(), 0, {}});
            if (code != FigureData::Fill) {
                FigureInk line = ink();
                figure.Parts.push_back({line, number(), {}});
            }
        } else if (code == FigureData::From) {
            begin(FigurePath(point()));
        } else if (code == FigureData::Line) {
            path.Line(point());
        } else if (code == FigureData::Curve) {
            Vec2 c1 = point(), c2 = point();
            path.Curve(c1, c2, point());
        } else if (code == FigureData::Bend) {
            Vec2 c = point();
            path.Bend(c, point());
        } else if (code == FigureData::Open) {
            path.Open();
        } else if (code == FigureData::Circle) {
            Vec2 c = point();
            begin(FigurePath::Circle(c, number()));
        } else if (code == FigureData::Ellipse) {
            Vec2 c = point();
            // Read into a local first, because C++ does not fix the order in which call arguments
            // are evaluated.
            float rx = number();
            begin(FigurePath::Ellipse(c, rx, number()));
        } else if (code == FigureData::Box) {
            float l = number(), t = number(), r = number(), b = number();
            begin(FigurePath::RoundedBox(l, t, r, b, number()));
        }
    }
    // No code follows the last path, so it is stored here.
    finish();
    return figure;
}

// A line width of 0 is what marks a part as filled.
void Figure::Fill(FigureInk ink, std::vector<FigurePath> paths) { Parts.push_back({ink, 0, std::move(paths)}); }

void Figure::Stroke(FigureInk ink, float width, std::vector<FigurePath> paths)
{
    Parts.push_back({ink, width, std::move(paths)});
}

}

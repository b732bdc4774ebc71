// A picture described as outlines in its own units (x to the right, y down):
// shapes that are filled and lines drawn along paths, each in one of the
// three inks a picture gives colours to. The desktop draws it with
// RasterFigure, the page with the browser's own filling and stroking of the
// same paths: sharp at any size, the same to within a quarter of a pixel.
#pragma once

#include <span>
#include <vector>

#include "Math.h"

namespace duo {

// Which of the picture's colours paints a part.
enum class FigureInk { Body, Edge, Detail };

// One path: a start point and segments, each a cubic curve; a straight
// segment keeps its control points on the line.
struct FigurePath {
    struct Segment {
        Vec2 Control1;
        Vec2 Control2;
        Vec2 End;
        bool Straight = false;
    };
    Vec2 Start;
    std::vector<Segment> Segments;
    bool Closed = true;

    explicit FigurePath(Vec2 start = {}) : Start(start) {}
    FigurePath& Line(Vec2 to);
    FigurePath& Curve(Vec2 control1, Vec2 control2, Vec2 to);
    // A curve with one control point, as a cubic.
    FigurePath& Bend(Vec2 control, Vec2 to);
    FigurePath& Open()
    {
        Closed = false;
        return *this;
    }
    Vec2 Last() const { return Segments.empty() ? Start : Segments.back().End; }

    static FigurePath Circle(Vec2 centre, float radius);
    static FigurePath Ellipse(Vec2 centre, float radius_x, float radius_y);
    static FigurePath RoundedBox(float left, float top, float right, float bottom, float radius);
    static FigurePath Polygon(const std::vector<Vec2>& points);
};

struct FigurePart {
    FigureInk Ink = FigureInk::Body;
    // 0 fills the paths (where they wind round a point, it is inside);
    // otherwise they are drawn as lines this wide, with round ends and joins.
    float LineWidth = 0;
    std::vector<FigurePath> Paths;
};

struct Figure {
    float Width = 100;
    float Height = 100;
    // Painted in order, each over the ones before.
    std::vector<FigurePart> Parts;

    void Fill(FigureInk ink, std::vector<FigurePath> paths);
    void Stroke(FigureInk ink, float width, std::vector<FigurePath> paths);
};

// A figure written as data: numbers in a row, where these negative codes
// start each part and each piece of a path (a figure's own coordinates are
// never negative). Inks are numbered as FigureInk: 0 body, 1 edge, 2 detail.
namespace FigureData {
inline constexpr float Fill = -1;      // ink: a part that fills the paths after it
inline constexpr float Stroke = -2;    // ink, width: a part that draws them as lines
inline constexpr float Outlined = -3;  // fill ink, line ink, width: both, over the same paths
inline constexpr float From = -4;      // x, y: a new path, closed unless Open follows
inline constexpr float Line = -5;      // x, y
inline constexpr float Curve = -6;     // two control points and the end, x and y each
inline constexpr float Bend = -7;      // one control point and the end
inline constexpr float Open = -8;      // the path just written stays open
inline constexpr float Circle = -9;    // centre x, y, radius: a path of its own
inline constexpr float Ellipse = -10;  // centre x, y, radius across, radius up and down
inline constexpr float Box = -11;      // left, top, right, bottom, corner radius
}

Figure FigureFromData(float width, float height, std::span<const float> data);

}

#include "Assets/Scenes/PieceSet.h"

#include <array>
#include <vector>

namespace duochess::style {

namespace {

using duo::Figure;
using duo::FigureInk;
using duo::FigurePath;
using duo::Vec2;

// In the figures' units (the box is 100 across): the outline round every
// part, and the inner lines.
constexpr float EdgeWidth = 3.4f;
constexpr float LineWidth = 3.0f;

// A part of the piece: filled with the body colour and outlined, over the
// parts before it.
void Solid(Figure& figure, std::vector<FigurePath> paths)
{
    figure.Fill(FigureInk::Body, paths);
    figure.Stroke(FigureInk::Edge, EdgeWidth, std::move(paths));
}

void Lines(Figure& figure, std::vector<FigurePath> paths, float width = LineWidth)
{
    figure.Stroke(FigureInk::Detail, width, std::move(paths));
}

// The skirt every piece but the knight and the rook stands on: it narrows
// from the base up to the collar, with hollow sides.
FigurePath Skirt(float top_half, float top_y, float bottom_half)
{
    constexpr float Bottom = 82;
    float mid = (top_y + Bottom) / 2;
    FigurePath path({50 - top_half, top_y});
    path.Curve({50 - top_half - 1, mid}, {50 - bottom_half + 6, Bottom - 6}, {50 - bottom_half, Bottom});
    path.Line({50 + bottom_half, Bottom});
    path.Curve({50 + bottom_half - 6, Bottom - 6}, {50 + top_half + 1, mid}, {50 + top_half, top_y});
    return path;
}

FigurePath Base(float half) { return FigurePath::RoundedBox(50 - half, 80, 50 + half, 90, 4); }

FigurePath Collar(float half, float top) { return FigurePath::RoundedBox(50 - half, top, 50 + half, top + 7, 3.5f); }

Figure Pawn()
{
    Figure f;
    Solid(f, {Skirt(9, 58, 23)});
    Solid(f, {FigurePath::Circle({50, 41}, 12.5f)});
    Solid(f, {Collar(15, 53)});
    Solid(f, {Base(27)});
    return f;
}

Figure Knight()
{
    Figure f;
    // The horse's head and neck, facing left, standing on the base.
    FigurePath head({28, 81});
    head.Curve({30, 71}, {38, 63}, {44, 56});    // the chest up to the throat
    head.Curve({38, 58}, {30, 61}, {23, 61});    // under the jaw to the chin
    head.Curve({17, 61}, {13, 57}, {13, 52});    // the lips
    head.Curve({13, 45}, {21, 37}, {30, 29});    // the muzzle up to the brow
    head.Curve({36, 23}, {42, 18}, {48, 16});    // the forehead
    head.Line({52, 5});                          // the ear
    head.Line({59, 13});
    head.Curve({71, 18}, {80, 32}, {80, 50});    // the crest of the neck
    head.Curve({81, 62}, {77, 72}, {75, 81});    // down the back
    Solid(f, {head});
    Solid(f, {Base(29)});
    // The eye, the nostril, the mouth and the mane.
    f.Fill(FigureInk::Detail, {FigurePath::Ellipse({38, 29}, 3.2f, 2.6f)});
    f.Fill(FigureInk::Detail, {FigurePath::Circle({18.5f, 47.5f}, 1.9f)});
    Lines(f, {FigurePath({14, 55.5f}).Line({21, 55.5f}).Open()}, 2.4f);
    Lines(f, {FigurePath({61, 19}).Curve({70, 27}, {74, 41}, {72, 57}).Open()});
    return f;
}

Figure Bishop()
{
    Figure f;
    Solid(f, {Skirt(8, 63, 22)});
    Solid(f, {FigurePath::Circle({50, 16.5f}, 4.5f)});
    // The mitre: a pointed dome with a slanting cut.
    FigurePath mitre({38, 59});
    mitre.Curve({30, 48}, {38, 32}, {50, 20.5f});
    mitre.Curve({62, 32}, {70, 48}, {62, 59});
    mitre.Curve({55, 61.5f}, {45, 61.5f}, {38, 59});
    Solid(f, {mitre});
    Lines(f, {FigurePath({43, 48}).Line({57, 34}).Open()}, EdgeWidth);
    Solid(f, {Collar(15, 57)});
    Solid(f, {Base(27)});
    return f;
}

Figure Rook()
{
    Figure f;
    Solid(f, {FigurePath::Polygon({{33, 78}, {35, 40}, {65, 40}, {67, 78}})});
    // The battlements: three merlons over a broad band.
    Solid(f, {FigurePath::Polygon({{27, 42}, {27, 18}, {36.5f, 18}, {36.5f, 25}, {45.5f, 25}, {45.5f, 18}, {54.5f, 18},
                                   {54.5f, 25}, {63.5f, 25}, {63.5f, 18}, {73, 18}, {73, 42}})});
    Lines(f, {FigurePath({30, 34}).Line({70, 34}).Open()});
    Solid(f, {FigurePath::RoundedBox(28, 73, 72, 81, 2.5f)});
    Solid(f, {Base(29)});
    return f;
}

Figure Queen()
{
    Figure f;
    Solid(f, {Skirt(12, 60, 27)});
    // The crown: five broad points, each with a ball on its tip.
    const std::array<Vec2, 5> tips {Vec2 {19, 30}, Vec2 {34, 23}, Vec2 {50, 19}, Vec2 {66, 23}, Vec2 {81, 30}};
    std::vector<FigurePath> balls;
    for (Vec2 tip : tips)
        balls.push_back(FigurePath::Circle({tip.x, tip.y - 2}, 4.6f));
    Solid(f, balls);
    Solid(f, {FigurePath::Polygon({{36, 59}, tips[0], {35, 44}, tips[1], {44, 41}, tips[2], {56, 41}, tips[3], {65, 44},
                                   tips[4], {64, 59}})});
    Lines(f, {FigurePath({33, 52}).Bend({50, 55}, {67, 52}).Open()});
    Solid(f, {Collar(17, 56)});
    Solid(f, {Base(31)});
    return f;
}

Figure King()
{
    Figure f;
    Solid(f, {Skirt(12, 60, 27)});
    // A broad cross on a short stem, then the crown's wide, flat-topped cup.
    Solid(f, {FigurePath::Polygon({{46.5f, 36}, {46.5f, 21}, {40, 21}, {40, 14}, {46.5f, 14}, {46.5f, 6}, {53.5f, 6},
                                   {53.5f, 14}, {60, 14}, {60, 21}, {53.5f, 21}, {53.5f, 36}})});
    FigurePath cup({36, 59});
    cup.Curve({30, 54}, {21, 48}, {21, 40});
    cup.Curve({21, 34}, {25, 32}, {30, 32});
    cup.Bend({50, 28}, {70, 32});
    cup.Curve({75, 32}, {79, 34}, {79, 40});
    cup.Curve({79, 48}, {70, 54}, {64, 59});
    cup.Bend({50, 62}, {36, 59});
    Solid(f, {cup});
    Lines(f, {FigurePath({26, 46}).Bend({50, 52}, {74, 46}).Open()});
    Solid(f, {Collar(17, 56)});
    Solid(f, {Base(31)});
    return f;
}

}

std::shared_ptr<const duo::Figure> PieceFigure(int kind)
{
    static const std::array<std::shared_ptr<const Figure>, 6> figures {
        std::make_shared<const Figure>(Pawn()),   std::make_shared<const Figure>(Knight()),
        std::make_shared<const Figure>(Bishop()), std::make_shared<const Figure>(Rook()),
        std::make_shared<const Figure>(Queen()),  std::make_shared<const Figure>(King()),
    };
    if (kind < 1 || kind > 6)
        return nullptr;
    return figures[static_cast<size_t>(kind - 1)];
}

}

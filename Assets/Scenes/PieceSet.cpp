#include "Assets/Scenes/PieceSet.h"

#include <array>

namespace duochess::style {

namespace {

using namespace duo::FigureData;

// The inks, and in the figures' units (the box is 100 across) the outline
// round every part and the inner lines. Every part is filled in the body
// colour and outlined, over the parts before it; the pieces stand on a base
// at the bottom, most of them on a skirt that narrows up to a collar.
constexpr float Body = 0;
constexpr float Edge = 1;
constexpr float Detail = 2;
constexpr float EdgeWidth = 3.4f;
constexpr float LineWidth = 3.0f;

constexpr float Pawn[] = {
    // The skirt.
    Outlined, Body, Edge, EdgeWidth, From, 41, 58, Curve, 40, 70, 33, 76, 27, 82, Line, 73, 82,
    Curve, 67, 76, 60, 70, 59, 58,
    // The head.
    Outlined, Body, Edge, EdgeWidth, Circle, 50, 41, 12.5f,
    // The collar.
    Outlined, Body, Edge, EdgeWidth, Box, 35, 53, 65, 60, 3.5f,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 23, 80, 77, 90, 4,
};

constexpr float Knight[] = {
    // The head and neck, facing left.
    Outlined, Body, Edge, EdgeWidth, From, 28, 81, Curve, 30, 71, 38, 63, 44, 56, Curve, 38, 58, 30, 61, 23, 61,
    Curve, 17, 61, 13, 57, 13, 52, Curve, 13, 45, 21, 37, 30, 29, Curve, 36, 23, 42, 18, 48, 16, Line, 52, 5,
    Line, 59, 13, Curve, 71, 18, 80, 32, 80, 50, Curve, 81, 62, 77, 72, 75, 81,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 21, 80, 79, 90, 4,
    // The eye and the nostril.
    Fill, Detail, Ellipse, 38, 29, 3.2f, 2.6f, Circle, 18.5f, 47.5f, 1.9f,
    // The mouth.
    Stroke, Detail, 2.4f, From, 14, 55.5f, Line, 21, 55.5f, Open,
    // The mane.
    Stroke, Detail, LineWidth, From, 61, 19, Curve, 70, 27, 74, 41, 72, 57, Open,
};

constexpr float Bishop[] = {
    // The skirt.
    Outlined, Body, Edge, EdgeWidth, From, 42, 63, Curve, 41, 72.5f, 34, 76, 28, 82, Line, 72, 82,
    Curve, 66, 76, 59, 72.5f, 58, 63,
    // The ball on top.
    Outlined, Body, Edge, EdgeWidth, Circle, 50, 16.5f, 4.5f,
    // The mitre.
    Outlined, Body, Edge, EdgeWidth, From, 38, 59, Curve, 30, 48, 38, 32, 50, 20.5f, Curve, 62, 32, 70, 48, 62, 59,
    Curve, 55, 61.5f, 45, 61.5f, 38, 59,
    // Its slanting cut.
    Stroke, Detail, EdgeWidth, From, 43, 48, Line, 57, 34, Open,
    // The collar.
    Outlined, Body, Edge, EdgeWidth, Box, 35, 57, 65, 64, 3.5f,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 23, 80, 77, 90, 4,
};

constexpr float Rook[] = {
    // The tower.
    Outlined, Body, Edge, EdgeWidth, From, 33, 78, Line, 35, 40, Line, 65, 40, Line, 67, 78,
    // The battlements: three merlons over a broad band.
    Outlined, Body, Edge, EdgeWidth, From, 27, 42, Line, 27, 18, Line, 36.5f, 18, Line, 36.5f, 25, Line, 45.5f, 25,
    Line, 45.5f, 18, Line, 54.5f, 18, Line, 54.5f, 25, Line, 63.5f, 25, Line, 63.5f, 18, Line, 73, 18, Line, 73, 42,
    // A line under the battlements.
    Stroke, Detail, LineWidth, From, 30, 34, Line, 70, 34, Open,
    // The step.
    Outlined, Body, Edge, EdgeWidth, Box, 28, 73, 72, 81, 2.5f,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 21, 80, 79, 90, 4,
};

constexpr float Queen[] = {
    // The skirt.
    Outlined, Body, Edge, EdgeWidth, From, 38, 60, Curve, 37, 71, 29, 76, 23, 82, Line, 77, 82,
    Curve, 71, 76, 63, 71, 62, 60,
    // The balls on the crown's five points.
    Outlined, Body, Edge, EdgeWidth, Circle, 19, 28, 4.6f, Circle, 34, 21, 4.6f, Circle, 50, 17, 4.6f,
    Circle, 66, 21, 4.6f, Circle, 81, 28, 4.6f,
    // The crown.
    Outlined, Body, Edge, EdgeWidth, From, 36, 59, Line, 19, 30, Line, 35, 44, Line, 34, 23, Line, 44, 41,
    Line, 50, 19, Line, 56, 41, Line, 66, 23, Line, 65, 44, Line, 81, 30, Line, 64, 59,
    // A line across the crown.
    Stroke, Detail, LineWidth, From, 33, 52, Bend, 50, 55, 67, 52, Open,
    // The collar.
    Outlined, Body, Edge, EdgeWidth, Box, 33, 56, 67, 63, 3.5f,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 19, 80, 81, 90, 4,
};

constexpr float King[] = {
    // The skirt.
    Outlined, Body, Edge, EdgeWidth, From, 38, 60, Curve, 37, 71, 29, 76, 23, 82, Line, 77, 82,
    Curve, 71, 76, 63, 71, 62, 60,
    // A broad cross on a short stem.
    Outlined, Body, Edge, EdgeWidth, From, 46.5f, 36, Line, 46.5f, 21, Line, 40, 21, Line, 40, 14, Line, 46.5f, 14,
    Line, 46.5f, 6, Line, 53.5f, 6, Line, 53.5f, 14, Line, 60, 14, Line, 60, 21, Line, 53.5f, 21, Line, 53.5f, 36,
    // The crown's wide, flat-topped cup.
    Outlined, Body, Edge, EdgeWidth, From, 36, 59, Curve, 30, 54, 21, 48, 21, 40, Curve, 21, 34, 25, 32, 30, 32,
    Bend, 50, 28, 70, 32, Curve, 75, 32, 79, 34, 79, 40, Curve, 79, 48, 70, 54, 64, 59, Bend, 50, 62, 36, 59,
    // A line across the cup.
    Stroke, Detail, LineWidth, From, 26, 46, Bend, 50, 52, 74, 46, Open,
    // The collar.
    Outlined, Body, Edge, EdgeWidth, Box, 33, 56, 67, 63, 3.5f,
    // The base.
    Outlined, Body, Edge, EdgeWidth, Box, 19, 80, 81, 90, 4,
};

}

std::shared_ptr<const duo::Figure> PieceFigure(int kind)
{
    static const std::array<std::shared_ptr<const duo::Figure>, 6> figures {
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, Pawn)),
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, Knight)),
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, Bishop)),
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, Rook)),
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, Queen)),
        std::make_shared<const duo::Figure>(duo::FigureFromData(100, 100, King)),
    };
    if (kind < 1 || kind > 6)
        return nullptr;
    return figures[static_cast<size_t>(kind - 1)];
}

}

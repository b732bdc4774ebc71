/*
 * Builds the picture descriptions the scenes draw from: the twelve pieces, made once and then
 * handed out by reference, and plain shapes made afresh on each call. Each function hands its
 * pictures on as pointers to const, so that what several users share cannot be altered through
 * them.
 */
#include "Assets/Scenes/Style.h"

#include <memory>
#include <string>

#include "Assets/Scenes/PieceSet.h"

namespace duochess::style {

const std::vector<duo::PictureRef>& PiecePictures()
{
    static const std::vector<duo::PictureRef> pictures = [] {
        const char* names[6] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
        std::vector<duo::PictureRef> out;
        // Colour is the outer loop, so a picture's place is color * 6 + kind: the black knight is
        // 1 * 6 + 1 = 7.
        for (int color = 0; color < 2; ++color) {
            for (int kind = 0; kind < 6; ++kind) {
                duo::Picture s;
                s.Name = std::string(color == 0 ? "White" : "Black") + names[kind];
                s.Shape = duo::PictureShape::Figure;
                s.NativeWidth = 118;
                s.NativeHeight = 118;
                // PieceFigure counts kinds from 1, and both colours share the figure it returns.
                s.Drawing = PieceFigure(kind + 1);
                s.BodyColor = color == 0 ? WhitePieceBody : BlackPieceBody;
                s.EdgeColor = PieceEdge;
                s.DetailColor = color == 0 ? PieceEdge : BlackPieceLines;
                out.push_back(std::make_shared<const duo::Picture>(s));
            }
        }
        return out;
    }();
    return pictures;
}

duo::PictureRef RoundedRect(float width, float height, float radius)
{
    duo::Picture s;
    s.Name = "RoundedRect";
    s.Shape = duo::PictureShape::RoundedRect;
    s.NativeWidth = width;
    s.NativeHeight = height;
    s.Radius = radius;
    return std::make_shared<const duo::Picture>(s);
}

duo::PictureRef Circle(float diameter)
{
    duo::Picture s;
    s.Name = "Circle";
    s.Shape = duo::PictureShape::Circle;
    s.NativeWidth = diameter;
    s.NativeHeight = diameter;
    return std::make_shared<const duo::Picture>(s);
}

duo::PictureRef Ring(float diameter, float line_width)
{
    duo::Picture s;
    s.Name = "Ring";
    s.Shape = duo::PictureShape::Ring;
    s.NativeWidth = diameter;
    s.NativeHeight = diameter;
    // For this shape Radius carries the width of the line.
    s.Radius = line_width;
    return std::make_shared<const duo::Picture>(s);
}

}

#include "Assets/Scenes/Style.h"

#include <memory>
#include <string>

namespace duochess::style {

const std::vector<duo::PictureRef>& PiecePictures()
{
    static const std::vector<duo::PictureRef> pictures = [] {
        // Outline glyphs U+2659 (pawn) to U+2654 (king); filled ones 6 higher.
        const char32_t outline[6] = {U'\u2659', U'\u2658', U'\u2657', U'\u2656', U'\u2655', U'\u2654'};
        const char* names[6] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
        std::vector<duo::PictureRef> out;
        for (int color = 0; color < 2; ++color) {
            for (int kind = 0; kind < 6; ++kind) {
                duo::Picture s;
                s.Name = std::string(color == 0 ? "White" : "Black") + names[kind];
                s.Shape = duo::PictureShape::Glyph;
                s.NativeWidth = 118;
                s.NativeHeight = 118;
                s.Outline = outline[kind];
                s.Body = outline[kind] + 6;
                if (color == 0) {
                    s.BodyColor = {0.98f, 0.97f, 0.94f, 1};
                    s.EdgeColor = {0.11f, 0.11f, 0.13f, 1};
                } else {
                    s.BodyColor = {0.13f, 0.13f, 0.15f, 1};
                    s.EdgeColor = {0.82f, 0.82f, 0.80f, 1};
                }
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
    s.Radius = line_width;
    return std::make_shared<const duo::Picture>(s);
}

}

#include "Assets/Scenes/Style.h"

#include <memory>
#include <string>

namespace duochess::style {

const std::vector<duo::SpriteRef>& PieceSprites()
{
    static const std::vector<duo::SpriteRef> sprites = [] {
        // Outline glyphs U+2659 (pawn) to U+2654 (king); filled ones 6 higher.
        const char32_t outline[6] = {U'\u2659', U'\u2658', U'\u2657', U'\u2656', U'\u2655', U'\u2654'};
        const char* names[6] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
        std::vector<duo::SpriteRef> out;
        for (int color = 0; color < 2; ++color) {
            for (int kind = 0; kind < 6; ++kind) {
                duo::Sprite s;
                s.Name = std::string(color == 0 ? "White" : "Black") + names[kind];
                s.Shape = duo::SpriteShape::Glyph;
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
                out.push_back(std::make_shared<const duo::Sprite>(s));
            }
        }
        return out;
    }();
    return sprites;
}

duo::SpriteRef RoundedRect(float width, float height, float radius)
{
    duo::Sprite s;
    s.Name = "RoundedRect";
    s.Shape = duo::SpriteShape::RoundedRect;
    s.NativeWidth = width;
    s.NativeHeight = height;
    s.Radius = radius;
    return std::make_shared<const duo::Sprite>(s);
}

duo::SpriteRef Circle(float diameter)
{
    duo::Sprite s;
    s.Name = "Circle";
    s.Shape = duo::SpriteShape::Circle;
    s.NativeWidth = diameter;
    s.NativeHeight = diameter;
    return std::make_shared<const duo::Sprite>(s);
}

duo::SpriteRef Ring(float diameter, float line_width)
{
    duo::Sprite s;
    s.Name = "Ring";
    s.Shape = duo::SpriteShape::Ring;
    s.NativeWidth = diameter;
    s.NativeHeight = diameter;
    s.Radius = line_width;
    return std::make_shared<const duo::Sprite>(s);
}

}

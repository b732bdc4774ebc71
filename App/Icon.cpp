#include "App/Icon.h"

#include "Assets/Scenes/Style.h"
#include "Assets/Scenes/Themes.h"
#include "Platform/Image.h"
#include "Platform/World.h"

namespace duochess {

namespace {

duo::SceneObject& AddImage(duo::SceneObject& parent, duo::Vec2 at, float size, duo::Color color, duo::PictureRef picture)
{
    auto& object = parent.AddChild("Image");
    object.SetSize(size, size);
    object.SetAnchoredPosition(at);
    auto& image = object.Add<duo::Image>();
    image.Color = color;
    image.Picture = std::move(picture);
    return object;
}

// A two-by-two board, `square` units a square, on which a white king and a
// black king, turned round, face each other: two players across one screen.
void AddBoard(duo::SceneObject& root, float square)
{
    const BoardColors& colors = Themes().front().Colors;
    float corner = square * 36 / 380;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            duo::Vec2 at {(column - 0.5f) * square, (row - 0.5f) * square};
            bool light = (row + column) % 2 == 1;
            AddImage(root, at, square, light ? colors.Sq1 : colors.Sq2, style::RoundedRect(square, square, corner));
        }
    const auto& pieces = style::PiecePictures();
    float piece = square * 0.92f;
    AddImage(root, {-0.5f * square, -0.5f * square}, piece, {1, 1, 1, 1}, pieces[5]);
    AddImage(root, {0.5f * square, 0.5f * square}, piece, {1, 1, 1, 1}, pieces[11]).RotationZ = 180;
}

}

// A rounded tile with the board on it.
void BuildIcon(duo::World& world)
{
    auto& root = world.CreateRoot("Icon");
    root.SetSize(IconSize, IconSize);
    AddImage(root, {0, 0}, 960, style::Surface, style::RoundedRect(960, 960, 200));
    AddBoard(root, 380);
}

void BuildMaskableIcon(duo::World& world)
{
    auto& root = world.CreateRoot("Icon");
    root.SetSize(IconSize, IconSize);
    AddImage(root, {0, 0}, IconSize, style::Surface, nullptr);
    // Its diagonal within 80 % of the width, the circle launchers keep.
    AddBoard(root, 280);
}

}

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

}

// A rounded tile with a two-by-two board on which a white king and a black
// king, turned round, face each other: two players across one screen.
void BuildIcon(duo::World& world)
{
    auto& root = world.CreateRoot("Icon");
    root.SetSize(IconSize, IconSize);
    AddImage(root, {0, 0}, 960, style::Surface, style::RoundedRect(960, 960, 200));
    const BoardColors& colors = Themes().front().Colors;
    constexpr float Square = 380;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            duo::Vec2 at {(column - 0.5f) * Square, (row - 0.5f) * Square};
            bool light = (row + column) % 2 == 1;
            AddImage(root, at, Square, light ? colors.Sq1 : colors.Sq2, style::RoundedRect(Square, Square, 36));
        }
    const auto& pieces = style::PiecePictures();
    AddImage(root, {-0.5f * Square, -0.5f * Square}, 330, {1, 1, 1, 1}, pieces[5]);
    AddImage(root, {0.5f * Square, 0.5f * Square}, 330, {1, 1, 1, 1}, pieces[11]).RotationZ = 180;
}

}

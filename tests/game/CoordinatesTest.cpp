// The board's coordinates: each player's files along their own first row and
// ranks along their own left-hand column, facing them, in the corners of the
// edge squares where no piece's body reaches.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scenes/Style.h"
#include "ChessGame.h"
#include "Platform/FigureRaster.h"
#include "Platform/Image.h"
#include "Platform/Label.h"

namespace {

struct Box {
    float Left, Bottom, Right, Top;
    bool Overlaps(const Box& o) const { return Left < o.Right && o.Left < Right && Bottom < o.Top && o.Bottom < Top; }
};

// Where a piece picture has ink when drawn `size` units wide, about its
// centre, in canvas units with y up; turned round for Black.
Box InkBox(const duo::Picture& picture, int size, bool turned)
{
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(duo::RasterFigure(picture, {1, 1, 1, 1}, size, size, 0, false, pixels));
    int min_x = size, max_x = -1, min_y = size, max_y = -1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] > 0) {
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            }
    float half = size / 2.0f;
    Box box {min_x - half, half - (max_y + 1), max_x + 1 - half, half - min_y};
    if (turned)
        box = {-box.Right, -box.Top, -box.Left, -box.Bottom};
    return box;
}

}

TEST(Coordinates, EachPlayerReadsTheirOwnEdgesInCornersNoPieceReaches)
{
    chesstest::ChessGame game;
    duo::SceneObject& labels = game.Object("Coordinates");
    const auto& pictures = duochess::style::PiecePictures();
    // The size every piece's picture is drawn at, from the board's own pieces.
    duo::SceneObject* sprite = game.At("e1")->Owner().FindChild("Sprite");
    ASSERT_TRUE(sprite);
    int sprite_size = static_cast<int>(std::lround(sprite->Width));
    std::vector<Box> white_ink, black_ink;
    for (size_t k = 0; k < 6; ++k) {
        white_ink.push_back(InkBox(*pictures[k], sprite_size, false));
        black_ink.push_back(InkBox(*pictures[6 + k], sprite_size, true));
    }

    ASSERT_EQ(labels.ChildCount(), 32);
    std::vector<std::string> texts[2];
    for (int i = 0; i < labels.ChildCount(); ++i) {
        duo::SceneObject& label = *labels.Child(i);
        std::string text = label.Get<duo::Label>()->Text;
        bool black = label.Name.rfind("Black", 0) == 0;
        EXPECT_EQ(std::lround(label.RotationZ), black ? 180 : 0) << label.Name << " faces its player";
        // The square the label is in.
        int square = -1;
        for (int s = 0; s < 64; ++s) {
            duo::Vec3 centre = game.board().Squares[static_cast<size_t>(s)]->LocalPosition;
            if (std::abs(label.LocalPosition.x - centre.x) < 67.5f && std::abs(label.LocalPosition.y - centre.y) < 67.5f)
                square = s;
        }
        ASSERT_GE(square, 0) << label.Name;
        bool file = text[0] >= 'a' && text[0] <= 'h';
        int row = square / 8, column = square % 8;
        if (file) {
            EXPECT_EQ(row, black ? 7 : 0) << label.Name << " on its player's first row";
            EXPECT_EQ(text[0] - 'a', column) << label.Name;
        } else {
            EXPECT_EQ(column, black ? 7 : 0) << label.Name << " on its player's left-hand column";
            EXPECT_EQ(text[0] - '1', row) << label.Name;
        }
        texts[black ? 1 : 0].push_back(text);

        duo::Vec3 centre = game.board().Squares[static_cast<size_t>(square)]->LocalPosition;
        Box rect {label.LocalPosition.x - label.Width / 2 - centre.x, label.LocalPosition.y - label.Height / 2 - centre.y,
            label.LocalPosition.x + label.Width / 2 - centre.x, label.LocalPosition.y + label.Height / 2 - centre.y};
        EXPECT_TRUE(rect.Left >= -67.5f && rect.Right <= 67.5f && rect.Bottom >= -67.5f && rect.Top <= 67.5f)
            << label.Name << " stays in its square";
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_FALSE(rect.Overlaps(white_ink[k])) << label.Name << " under white piece " << k + 1;
            EXPECT_FALSE(rect.Overlaps(black_ink[k])) << label.Name << " under black piece " << k + 1;
        }
    }
    // Each player has every file and every rank once.
    for (auto& side : texts) {
        std::sort(side.begin(), side.end());
        EXPECT_EQ(side, (std::vector<std::string> {"1", "2", "3", "4", "5", "6", "7", "8", "a", "b", "c", "d", "e", "f",
                            "g", "h"}));
    }
}

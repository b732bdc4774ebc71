/*
 * Lays out a board as 64 plain coloured images, placed evenly around the board's own origin.
 */
#include "Assets/Scripts/BoardSquares.h"

#include <string>

#include "Platform/Image.h"

namespace duochess {

void AddBoardSquares(duo::SceneObject& board, const BoardColors& colors)
{
    float side = board.Width / 8;
    for (int k = 0; k < 64; ++k) {
        int row = k / 8;
        int column = k % 8;
        duo::SceneObject& square = board.AddChild("Square" + std::to_string(k));
        // On a board 800 wide, square 0 lies at (-350, -350) and square 63 at (350, 350).
        square.LocalPosition = {(static_cast<float>(column) - 3.5f) * side, (static_cast<float>(row) - 3.5f) * side, 0};
        square.SetSize(side, side);
        auto& image = square.Add<duo::Image>();
        image.Color = colors.OfSquare(k);
        image.ReceivesPresses = false;
    }
}

}

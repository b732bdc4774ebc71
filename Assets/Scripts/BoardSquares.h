// The 64 squares of a board in a colour theme: the menu's decorative board
// and the saved games' miniatures.
#pragma once

#include "Assets/Scripts/BoardColors.h"
#include "Platform/SceneObject.h"

namespace duochess {

// Adds children "Square0" to "Square63" to `board`, in square-index order
// with a1 at the bottom left, each an eighth of the board wide, painted in
// `colors`; presses pass through them.
void AddBoardSquares(duo::SceneObject& board, const BoardColors& colors);

}

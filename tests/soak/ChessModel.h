// The soak's own bookkeeping of a position: 64 piece codes and a turn counter,
// moved by plain rules, so the game's record can be checked against it.
#pragma once

#include <array>
#include <string>

#include "Assets/Scripts/PositionRecord.h"

namespace soak {

struct Position {
    std::array<int, 64> Cells {};
    int Turn = 0;

    static Position Initial();
    // The cells and turn of a record that the game's reader accepted.
    static Position From(const duochess::PositionRecord& record);
    // The position text the game writes: cells, "%", turn.
    std::string Text() const;
    int PieceCount() const;

    // Plays a move as the game does: a king's two-square step also moves its
    // rook, a pawn reaching its last row becomes `promotion` (a piece type).
    // Returns the code of the captured piece, or 0.
    int Apply(int from, int to, int promotion);
};

int SquareOf(const std::string& name); // "e2" -> 12, -1 when not a square

}

// A game in the portable game notation that chess programs read: the seven
// tags every game carries, the position it began from when that is not the
// usual start, and its moves, numbered, with the result at the end.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/PositionRecord.h"

namespace duochess {

class PgnText {
public:
    std::string Event = "Duo Chess";
    std::string Site = "?";
    std::string Date = "????.??.??";
    std::string Round = "-";
    std::string White = "White";
    std::string Black = "Black";
    // "1-0", "0-1", "1/2-1/2", or "*" while the game goes on.
    std::string Result = "*";
    // The position the game began from; its moves are numbered from its turn.
    PositionRecord Start = InitialPosition();
    // The moves in standard algebraic notation, White's first when the game
    // began with White to move.
    std::vector<std::string> Moves;
    // Said after the last move, as a comment: "White resigns.", say.
    std::string Closing;

    std::string Text() const;

    // The position every new game begins from, turn 0.
    static PositionRecord InitialPosition();
    static bool IsInitialPosition(const PositionRecord& position);
    // The position as the FEN tag writes it. A game opened from a record has
    // had no move yet, so a king and a rook on their home squares may castle
    // together, as the game itself judges it; there is no capture en passant
    // and the move count starts from the turn counter.
    static std::string Fen(const PositionRecord& position);
    // "2025.01.31"; a part that is not known is written as question marks.
    static std::string DateTag(int year, int month, int day);
};

}

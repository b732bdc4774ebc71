// One move written in standard algebraic notation, from what the game knows
// of it: the piece, its two squares, whether it took something, the piece a
// pawn became, and the position it left (which other pieces of its kind could
// have gone to the same square) and reached (check, mate).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Notation {
public:
    PieceType Kind = PieceType::None;
    int From = 0;
    int To = 0;
    bool Capture = false;
    // The piece a pawn reaching its last row became; None otherwise.
    PieceType Promotion = PieceType::None;
    // +1 for a castle on the king's side, -1 on the queen's side, 0 for any
    // other move.
    int Castle = 0;
    // The squares of the mover's other pieces of the same kind that could have
    // gone to `To` too.
    std::vector<int> Rivals;
    bool Check = false;
    bool Mate = false;

    // "e4", "Nbd7", "R1e2", "Qh4xe1", "exd5", "e8=Q+", "O-O-O", "Qf7#".
    std::string San() const;

    // "a1" for square 0 to "h8" for square 63.
    static std::string SquareName(int square);
    // The square a name such as "e4" stands for; -1 when it names none.
    static int ReadSquare(std::string_view name);
    // The letter of a piece kind in notation: "N", "B", "R", "Q", "K"; a pawn
    // has none.
    static std::string Letter(PieceType kind);
    // The small letter of a promotion in a move written in coordinates, as
    // in "e7e8q": 'n', 'b', 'r' or 'q'; 0 for a kind a pawn cannot become.
    static char PromotionLetter(PieceType kind);
    // The kind a pawn becomes for such a letter; None for any other.
    static PieceType PromotionKind(char letter);
};

}

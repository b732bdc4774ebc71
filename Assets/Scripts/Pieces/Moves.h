// One entry of the move history.
#pragma once

#include "Platform/Ref.h"

namespace duochess {

class Piece;

struct Moves {
    Moves(int PrevPos, duochess::Piece* piece, duochess::Piece* taken_piece);

    int PreviousPosition;
    duo::Ref<duochess::Piece> Piece;
    duo::Ref<duochess::Piece> TakenPiece;

    // What the game in progress is kept with: the square the piece reached,
    // the kind a pawn was promoted to by this move (a PieceType value, 0 for
    // none or not chosen yet), and whether this is the rook's half of a
    // castle, which the king's move before it stands for.
    int NewPosition = -1;
    int PromotedTo = 0;
    bool IsCastleRookHalf = false;
};

}

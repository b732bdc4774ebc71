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
};

}

/*
 * Fills one history entry; fields not passed in keep their defaults until set later.
 */
#include "Assets/Scripts/Pieces/Moves.h"

#include "Assets/Scripts/Piece.h"

namespace duochess {

Moves::Moves(int PrevPos, duochess::Piece* piece, duochess::Piece* taken_piece)
    : PreviousPosition(PrevPos)
    , Piece(piece)
    , TakenPiece(taken_piece)
{
}

}

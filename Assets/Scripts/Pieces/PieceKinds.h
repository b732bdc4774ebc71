// Calls an operation on a piece's own kind, chosen by its `Type`: the kinds
// share no virtual dispatch.
#pragma once

#include <utility>

#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Bishop.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Knight.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/Pieces/Queen.h"
#include "Assets/Scripts/Pieces/Rook.h"

namespace duochess {

// `fallback` is the answer for a piece whose type names no kind, or whose
// component is not of the kind its type names.
template<class R, class F> R WithKind(Piece& piece, R fallback, F&& f)
{
    switch (piece.Type) {
    case PieceType::Pawn:
        if (auto* kind = dynamic_cast<Pawn*>(&piece))
            return f(*kind);
        break;
    case PieceType::Knight:
        if (auto* kind = dynamic_cast<Knight*>(&piece))
            return f(*kind);
        break;
    case PieceType::Bishop:
        if (auto* kind = dynamic_cast<Bishop*>(&piece))
            return f(*kind);
        break;
    case PieceType::Rook:
        if (auto* kind = dynamic_cast<Rook*>(&piece))
            return f(*kind);
        break;
    case PieceType::Queen:
        if (auto* kind = dynamic_cast<Queen*>(&piece))
            return f(*kind);
        break;
    case PieceType::King:
        if (auto* kind = dynamic_cast<King*>(&piece))
            return f(*kind);
        break;
    case PieceType::None:
        break;
    }
    return fallback;
}

}

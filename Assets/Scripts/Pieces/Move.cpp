#include "Assets/Scripts/Pieces/Move.h"

#include <algorithm>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/CapturedPieces.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Log.h"
#include "Platform/World.h"

namespace duochess {

void Move::OnCreate() { board = duo::FindInScene<Board>(); }

void Move::AddMove(int PrevPos, Piece* piece, Piece* TakenPiece, int NewPos)
{
    // With nothing in the history the board stands where the game was
    // opened, so its turn is the one the game started with.
    if (moves.empty() && board)
        m_startTurn = board->Turn;
    moves.emplace_back(PrevPos, piece, TakenPiece);
    moves.back().NewPosition = NewPos;
    ++m_revision;
}

// The castle markers count turns from the turn the game was opened with, so
// that they line up with the history in every game; in a new game that turn
// is 0 and the markers hold the turn counter itself.
void Move::NoteCastle()
{
    int value = board ? board->Turn - m_startTurn : 0;
    if (CastleMove1 == -1)
        CastleMove1 = value;
    else
        CastleMove2 = value;
    if (!moves.empty())
        moves.back().IsCastleRookHalf = true;
    ++m_revision;
}

void Move::NotePromotion(int kind)
{
    if (board)
        PawnPromotionMoves.push_back(board->Turn);
    if (!moves.empty())
        moves.back().PromotedTo = kind;
    ++m_revision;
}

void Move::ReverseMove()
{
    // A move still in flight, a promotion waiting for its choice or a game
    // that has ended cannot be taken back.
    if (!board || !board->AcceptsActions() || moves.empty())
        return;
    ReverseLastEntry();
    ++m_revision;
}

void Move::ReverseLastEntry()
{
    if (moves.empty())
        return;
    Moves entry = moves.back();
    moves.pop_back();
    Piece* moved = entry.Piece.Get();
    if (!moved) {
        duo::Log::Error("A move of the history names a piece that no longer exists; it cannot be taken back.");
        return;
    }

    auto promotion = std::find(PawnPromotionMoves.begin(), PawnPromotionMoves.end(), board->Turn);
    bool promoted = promotion != PawnPromotionMoves.end();
    if (promoted) {
        if (Square* square = moved->CurrentSquare.Get())
            if (Piece* created = square->piece.Get())
                duo::Destroy(&created->Owner());
        PawnPromotionMoves.erase(promotion);
    }

    Square* restored_on = nullptr;
    Piece* taken = entry.TakenPiece.Get();
    if (taken) {
        duo::Log::Error("Instantiating taken piece");
        restored_on = board->SquareAt(moved->Position);
        if (restored_on) {
            taken->Owner().MoveUnder(&restored_on->Owner(), false);
            taken->Owner().LocalPosition = {0, 0, 0};
            restored_on->piece = taken;
            duo::Log::Info(restored_on->piece.Get() == taken ? "True" : "False");
        }
        if (auto* trays = duo::FindInScene<CapturedPieces>())
            trays->RemovePieceFromHolder(static_cast<int>(taken->Color));
    }

    int left = Count();
    duo::Log::Info(std::to_string(CastleMove1) + " " + std::to_string(CastleMove2) + " " + std::to_string(left));
    if (CastleMove1 != -1 && CastleMove1 == left) {
        duo::Log::Warning("Should reverse twice");
        board->Turn += 1;
        ReverseLastEntry();
        CastleMove1 = -1;
    }
    left = Count();
    if (CastleMove2 != -1 && left == CastleMove2 + 1) {
        duo::Log::Warning("Should reverse twice 2");
        board->Turn += 1;
        ReverseLastEntry();
        CastleMove2 = -1;
    }

    moved->MovePiece(entry.PreviousPosition, true);
    // The reverse move clears the square it leaves; the piece given back
    // stands there again at once, not only from the next fixed step.
    if (restored_on && taken)
        restored_on->piece = taken;

    if (promoted)
        StartRoutine(PromotionReset(entry));
}

duo::Routine Move::PromotionReset(Moves entry)
{
    co_await duo::WaitRealSeconds(0.5);
    if (auto* pawn = dynamic_cast<Pawn*>(entry.Piece.Get()))
        pawn->a = 0;
}

}

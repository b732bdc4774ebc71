// The move history of the game scene, and taking moves back.
#pragma once

#include <vector>

#include "Assets/Scripts/Pieces/Moves.h"
#include "Platform/Component.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class Board;
class Piece;

class Move : public duo::Component {
public:
    DUO_COMPONENT(Move)

    duo::Ref<duochess::Board> board;
    int CastleMove1 = -1;
    int CastleMove2 = -1;
    std::vector<int> PawnPromotionMoves;

    void OnCreate() override;

    // `NewPos` is the square the piece reaches, which the game in progress
    // is kept with.
    void AddMove(int PrevPos, Piece* piece, Piece* TakenPiece, int NewPos = -1);
    // Takes the last move back: the undo button's action.
    void ReverseMove();
    // Notes a castle that has just been made, so one undo takes it all back.
    void NoteCastle();
    // Notes the promotion that the last move has just made: the turn, for
    // taking it back, and the kind chosen.
    void NotePromotion(int kind);

    int Count() const { return static_cast<int>(moves.size()); }
    const Moves* Top() const { return moves.empty() ? nullptr : &moves.back(); }
    // The history from the first move to the last.
    const std::vector<Moves>& Entries() const { return moves; }
    // Goes up by one with every change of the history: a move, a promotion,
    // a move taken back.
    long Revision() const { return m_revision; }

private:
    duo::Routine PromotionReset(Moves entry);
    void ReverseLastEntry();

    // The history as a stack: the newest entry last.
    std::vector<Moves> moves;
    int m_startTurn = 0;
    long m_revision = 0;
};

}

// The move history of the game scene, and taking moves back.
#pragma once

#include <stack>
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

    void AddMove(int PrevPos, Piece* piece, Piece* TakenPiece);
    // Takes the last move back: the undo button's action.
    void ReverseMove();
    // Notes a castle that has just been made, so one undo takes it all back.
    void NoteCastle();

    int Count() const { return static_cast<int>(moves.size()); }
    const Moves* Top() const { return moves.empty() ? nullptr : &moves.top(); }

private:
    duo::Routine WaitForStartTurn();
    duo::Routine PromotionReset(Moves entry);
    void ReverseLastEntry();

    std::stack<Moves> moves;
    int m_startTurn = 0;
};

}

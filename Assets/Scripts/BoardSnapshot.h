// The integer board: the position as 64 piece codes, built anew from the
// squares for every question, and the test whether a square is attacked.
#pragma once

#include <vector>

#include "Platform/Component.h"
#include "Platform/Ref.h"

namespace duochess {

class Board;

class BoardSnapshot : public duo::Component {
public:
    DUO_COMPONENT(BoardSnapshot)

    static duo::Ref<BoardSnapshot> Instance;

    void OnCreate() override;

    // The current position with `NewVal` written on `IndexOfNewVal`; -50
    // means no change.
    std::vector<int> SetSnapShot(int NewVal, int IndexOfNewVal) const;
    // Whether the side opposite to `KingColor` attacks `SqToCheck`.
    static bool IsSquareInCheck(const std::vector<int>& TempBoard, int KingColor, int SqToCheck);

    static int IsValidMove(const std::vector<int>& TempBoard, int MovePos, int SupposedY, int SupposedX);
    static int IsValidAttack(int MovePos, int SupposedY, int SupposedX);
    static bool DoesPawnCheck(int PawnPos, int Color, int SqToCheck);
    static bool DoesKnightCheck(int KnightPos, int SqToCheck);
    static bool DoesBishopCheck(const std::vector<int>& TempBoard, int BishopPos, int SqToCheck);
    static bool DoesRookCheck(const std::vector<int>& TempBoard, int RookPos, int SqToCheck);
    static bool DoesQueenCheck(const std::vector<int>& TempBoard, int QueenPos, int SqToCheck);
    static bool DoesKingCheck(const std::vector<int>& TempBoard, int KingPos, int SqToCheck);

private:
    duo::Ref<duochess::Board> Board;
};

}

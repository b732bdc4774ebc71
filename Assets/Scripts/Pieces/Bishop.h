// The bishop: moves and captures along the four diagonals.
#pragma once

#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Bishop : public Piece {
public:
    DUO_COMPONENT(Bishop)

    void OnCreate() override;

    void SelectPiece(Piece* piece);
    int IsValidMove(int ind, int SupposedY, int SupposedX);
    int IsValidCapture(int ind, int SupposedY, int SupposedX);
    int IsValidAttack(int ind, int SupposedY, int SupposedX);
    bool IsChecking(int sq);
    bool CanRemoveCheck();
    bool HasValidMove();
    // The destinations a press offers, in the order they are marked.
    std::vector<int> Candidates();

private:
    duo::Routine WaitForPiecesToBeSetup();

    int TempY = 0;
    int TempX = 0;
};

}

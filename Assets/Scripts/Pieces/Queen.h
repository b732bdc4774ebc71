// The queen: moves and captures along rows, columns and diagonals.
#pragma once

#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Queen : public Piece {
public:
    DUO_COMPONENT(Queen)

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

    int TempX = 0;
    int TempY = 0;

private:
    duo::Routine WaitForPiecesToBeSetup();
};

}

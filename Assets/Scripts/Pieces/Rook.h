// The rook: moves and captures along its row and its column.
#pragma once

#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Rook : public Piece {
public:
    DUO_COMPONENT(Rook)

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

    int TempX = 0;
    int TempY = 0;
};

}

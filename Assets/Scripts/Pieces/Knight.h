// The knight: jumps to the eight squares a knight's move away.
#pragma once

#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Knight : public Piece {
public:
    DUO_COMPONENT(Knight)

    void OnCreate() override;

    void SelectPiece(Piece* piece);
    int IsValidMove(int ind, int SupposedY, int SupposedX);
    int IsValidAttack(int ind, int SupposedY, int SupposedX);
    bool IsChecking(int sq);
    bool CanRemoveCheck();
    bool HasValidMove();
    // The eight jumps in table order, each a square or the no-square value.
    std::vector<int> Candidates();

private:
    duo::Routine WaitForPiecesToBeSetup();
};

}

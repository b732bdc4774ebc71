// The pawn: steps forward, double-steps from its home row, captures one square
// diagonally forward, and turns into another piece on its last row.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/Piece.h"

namespace duochess {

class Pawn : public Piece {
public:
    DUO_COMPONENT(Pawn)

    // The promotion flag: 1 once the panel has been opened for this pawn.
    int a = 0;

    void OnCreate() override;
    void OnFixedStep() override;

    bool CanDoubleMove() const;
    void SelectPiece(Piece* piece);
    int IsValidMove(int ind);
    int IsValidCapture(int ind, int SupposedY, int SupposedX);
    int IsValidAttack(int ind, int SupposedY, int SupposedX);
    bool IsChecking(int sq);
    bool CanRemoveCheck();
    bool HasValidMove();
    // The candidate array a press hands on: forward step, double step (from
    // the home row only), capture towards column + 1, towards column - 1.
    std::vector<int> Candidates();

    // The watch for the last row, run at every fixed step: opens the
    // promotion panel for a pawn that has just arrived there; true when it did.
    bool WatchLastRow();
    void OnPawnReachEndOfBoard();
    void EvolvePawn(int Position, PieceType Type);
    // The name of the promotion panel's choice of `kind` on the half of
    // `color` (0 White, 1 Black), such as "Queen1"; empty for a kind a pawn
    // cannot become.
    static std::string PanelChoiceName(PieceType kind, int color);

private:
    duo::Routine WaitForPiecesToBeSetup();
    int StepTest(int ind, bool king_in_check);
    int CaptureTest(int ind, int y, int x, bool king_in_check);
    int ForwardStep() const { return PosX() + (PosY() + Pattern) * 8; }
    int DoubleStep() const { return PosX() + (PosY() + 2 * Pattern) * 8; }
    duo::SceneObject* MoversPanel() const;
};

}

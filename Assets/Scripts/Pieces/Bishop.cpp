/*
 * Supplies the bishop's four diagonals to the shared line helpers, which find the squares and test
 * them. Setup waits until the position is final, then binds the bishop to its square and listens
 * for presses. A press offers the squares from Candidates, and the two questions about having a
 * legal move read the same list.
 */
#include "Assets/Scripts/Pieces/Bishop.h"

#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<Bishop>);

namespace {
constexpr BoardStep Diagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
}

void Bishop::OnCreate()
{
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine Bishop::WaitForPiecesToBeSetup()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    BindToSquare(PieceType::Bishop);
    if (Press)
        Press->AddPressListener([this] {
            if (MaySelect())
                SelectPiece(this);
        });
}

void Bishop::SelectPiece(Piece*)
{
    HighlightSelected();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
}

// Refused squares must be left out of this list, not entered as NoSquare: CanRemoveCheck and
// HasValidMove test it with empty().
std::vector<int> Bishop::Candidates() { return LineCandidates(Diagonals, 4, TempY, TempX); }

int Bishop::IsValidMove(int ind, int SupposedY, int SupposedX)
{
    return LineMoveTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Bishop::IsValidCapture(int ind, int SupposedY, int SupposedX)
{
    return LineCaptureTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Bishop::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    return Lands(ind, SupposedY, SupposedX) && PinTestPasses(ind, OwnKingInCheck()) ? ind : NoSquare;
}

bool Bishop::IsChecking(int sq) { return LineIsChecking(Diagonals, 4, sq, true, TempY, TempX); }

// Both answers count every legal move, captures included, exactly as a press
// would offer them.
bool Bishop::CanRemoveCheck() { return !Candidates().empty(); }
bool Bishop::HasValidMove() { return !Candidates().empty(); }

}

/*
 * Sets a queen up once its position is final and answers a press on it with the squares its eight
 * directions offer. Candidates serves the press as well as CanRemoveCheck and HasValidMove, so a
 * change to it alters the marked squares and both answers together.
 */
#include "Assets/Scripts/Pieces/Queen.h"

#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<Queen>);

namespace {
constexpr BoardStep Directions[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
}

void Queen::OnCreate()
{
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine Queen::WaitForPiecesToBeSetup()
{
    // The wait suspends this routine and not OnCreate, which returns meanwhile. Binding and the
    // press listener come after it, so a press before that point selects nothing through this
    // listener.
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    BindToSquare(PieceType::Queen);
    if (Press)
        Press->AddPressListener([this] {
            // MaySelect is asked anew at every press, not once at set-up.
            if (MaySelect())
                SelectPiece(this);
        });
}

void Queen::SelectPiece(Piece*)
{
    HighlightSelected();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
}

std::vector<int> Queen::Candidates() { return LineCandidates(Directions, 8, TempY, TempX); }

int Queen::IsValidMove(int ind, int SupposedY, int SupposedX)
{
    return LineMoveTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Queen::IsValidCapture(int ind, int SupposedY, int SupposedX)
{
    return LineCaptureTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Queen::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    return Lands(ind, SupposedY, SupposedX) && PinTestPasses(ind, OwnKingInCheck()) ? ind : NoSquare;
}

bool Queen::IsChecking(int sq) { return LineIsChecking(Directions, 8, sq, true, TempY, TempX); }

// Both answers count every legal move, captures included, exactly as a press
// would offer them.
bool Queen::CanRemoveCheck() { return !Candidates().empty(); }
bool Queen::HasValidMove() { return !Candidates().empty(); }

}

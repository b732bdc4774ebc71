/*
 * Runs the rook along four straight directions: after the wait for its final position it binds
 * itself to a square and starts to listen for presses. The press, CanRemoveCheck and HasValidMove
 * all read the list that Candidates builds from TempY and TempX.
 */
#include "Assets/Scripts/Pieces/Rook.h"

#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<Rook>);

namespace {
constexpr BoardStep Lines[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
}

void Rook::OnCreate()
{
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine Rook::WaitForPiecesToBeSetup()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    BindToSquare(PieceType::Rook);
    if (Press)
        Press->AddPressListener([this] {
            if (MaySelect())
                SelectPiece(this);
        });
}

void Rook::SelectPiece(Piece*)
{
    HighlightSelected();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
}

std::vector<int> Rook::Candidates() { return LineCandidates(Lines, 4, TempY, TempX); }

int Rook::IsValidMove(int ind, int SupposedY, int SupposedX)
{
    // The check state of the rook's own king is fetched for every call, so the answer follows the
    // position of the moment.
    return LineMoveTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Rook::IsValidCapture(int ind, int SupposedY, int SupposedX)
{
    return LineCaptureTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Rook::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    // The answer is the square index itself, so compare it with NoSquare: index 0 is a square too.
    return Lands(ind, SupposedY, SupposedX) ? ind : NoSquare;
}

bool Rook::IsChecking(int sq) { return LineIsChecking(Lines, 4, sq, false, TempY, TempX); }

// Both answers count every legal move, captures included, exactly as a press
// would offer them.
bool Rook::CanRemoveCheck() { return !Candidates().empty(); }
bool Rook::HasValidMove() { return !Candidates().empty(); }

}

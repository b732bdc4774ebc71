/*
 * Tests the eight jumps in turn: a jump counts if it stays on the board, does not land on a piece
 * of the knight's own colour and passes the pin test; while the king is in check it must also
 * remove the check. The press and both questions about legal moves read this one list.
 */
#include "Assets/Scripts/Pieces/Knight.h"

#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<Knight>);

namespace {
constexpr BoardStep Jumps[8] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
}

void Knight::OnCreate()
{
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine Knight::WaitForPiecesToBeSetup()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    BindToSquare(PieceType::Knight);
    if (Press)
        Press->AddPressListener([this] {
            if (MaySelect())
                SelectPiece(this);
        });
}

int Knight::IsValidMove(int ind, int SupposedY, int SupposedX)
{
    if (!Lands(ind, SupposedY, SupposedX))
        return NoSquare;
    if (Piece* standing = PieceOn(ind); standing && standing->Color == Color)
        return NoSquare;
    return PinTestPasses(ind, OwnKingInCheck()) ? ind : NoSquare;
}

int Knight::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    return Lands(ind, SupposedY, SupposedX) ? ind : NoSquare;
}

std::vector<int> Knight::Candidates()
{
    bool king_in_check = OwnKingInCheck();
    std::vector<int> candidates;
    candidates.reserve(8);
    for (BoardStep jump : Jumps) {
        int y = PosY() + jump.Rows;
        int x = PosX() + jump.Columns;
        // The index alone cannot reveal a jump over the edge: from row 0, column 7 the jump {1, 2}
        // gives 9 + 8 = 17, a real square, but column 9. Hence Lands gets row and column too.
        int ind = x + y * 8;
        int result = NoSquare;
        if (Lands(ind, y, x)) {
            Piece* standing = PieceOn(ind);
            if (!standing || standing->Color != Color)
                result = PinTestPasses(ind, king_in_check) ? ind : NoSquare;
        }
        candidates.push_back(king_in_check ? IsValidCheckRemover(result) : result);
    }
    return candidates;
}

void Knight::SelectPiece(Piece*)
{
    HighlightSelected();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
}

bool Knight::IsChecking(int sq)
{
    for (BoardStep jump : Jumps) {
        int y = PosY() + jump.Rows;
        int x = PosX() + jump.Columns;
        if (Lands(x + y * 8, y, x) && x + y * 8 == sq)
            return true;
    }
    return false;
}

bool Knight::CanRemoveCheck()
{
    // The list has eight entries even when no jump is legal, so empty() would not answer this.
    for (int s : Candidates())
        if (s != NoSquare)
            return true;
    return false;
}

bool Knight::HasValidMove() { return CanRemoveCheck(); }

}

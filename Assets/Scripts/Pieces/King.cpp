/*
 * Finds the king's legal steps and castles and judges whether its side is checkmated or
 * stalemated. Whether a square is attacked is asked of a snapshot of the board, taken either as
 * the position stands or with the king already on its new square. A press offers the steps and,
 * for an unmoved king, the castles. The fixed step updates the check marker and judges the side;
 * chkm and stlm mark that as done until a routine has seen the turn go to the other side and come
 * back.
 */
#include "Assets/Scripts/Pieces/King.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Pieces/PieceKinds.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Rook.h"
#include "Assets/Scripts/Square.h"
#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<King>);

namespace {
constexpr BoardStep Steps[8] = {{1, 0}, {1, 1}, {1, -1}, {0, 1}, {0, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
}

King::King() { TTempp.reserve(64); }

void King::OnCreate()
{
    Checked = duo::FindByName("Checked" + std::to_string(static_cast<int>(Color)));
    // Hidden until the watch has looked at the position.
    if (Checked)
        Checked->SetShown(false);
    BoardSnapshot = duo::FindInScene<duochess::BoardSnapshot>();
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine King::WaitForPiecesToBeSetup()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    AllPieces.clear();
    for (Piece* piece : duo::FindAllInScene<Piece>())
        AllPieces.emplace_back(piece);
    for (auto& piece : AllPieces)
        (piece->Color == Color ? YourColoredPieces : OtherColoredPieces).push_back(piece);
    BindToSquare(PieceType::King);
    if (Press)
        Press->AddPressListener([this] {
            if (MaySelect())
                SelectPiece(this);
        });
}

bool King::IsInCheck()
{
    // With no snapshot the king counts as not in check, so IsCheckMated cannot end the game;
    // IsCheckInSquare gives the opposite answer and so refuses a castle.
    if (!BoardSnapshot)
        return false;
    return BoardSnapshot::IsSquareInCheck(BoardSnapshot->SetSnapShot(-50, 0), static_cast<int>(Color), Position);
}

bool King::IsInCheckIfMovesToSquare(int SqTo)
{
    if (!BoardSnapshot)
        return false;
    // The destination is tested with the king's old square emptied. Left in place, the king would
    // shield the squares behind it: with an enemy rook on 0 and the king on 4, square 5 would look
    // free though the rook reaches it once the king has stepped there.
    TTemp2 = BoardSnapshot->SetSnapShot(Pattern * 6, SqTo);
    if (Position >= 0 && Position < static_cast<int>(TTemp2.size()))
        TTemp2[static_cast<size_t>(Position)] = 0;
    return BoardSnapshot::IsSquareInCheck(TTemp2, static_cast<int>(Color), SqTo);
}

int King::IsValidMove(int ind, int SupposedY, int SupposedX)
{
    if (!Lands(ind, SupposedY, SupposedX))
        return NoSquare;
    if (Piece* standing = PieceOn(ind); standing && standing->Color == Color)
        return NoSquare;
    return IsInCheckIfMovesToSquare(ind) ? NoSquare : ind;
}

int King::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    return Lands(ind, SupposedY, SupposedX) ? ind : NoSquare;
}

std::vector<int> King::Candidates()
{
    std::vector<int> candidates;
    candidates.reserve(8);
    for (BoardStep step : Steps)
        candidates.push_back(IsValidMove(Position + step.Index(), PosY() + step.Rows, PosX() + step.Columns));
    return candidates;
}

bool King::IsChecking(int sq)
{
    for (BoardStep step : Steps) {
        int p = Position + step.Index();
        if (Lands(p, PosY() + step.Rows, PosX() + step.Columns) && p == sq)
            return true;
    }
    return false;
}

bool King::CanRemoveCheck() { return !KingHasNoValidMoves(); }
bool King::HasValidMove() { return !KingHasNoValidMoves(); }

void King::SelectPiece(Piece*)
{
    // A king in check has its check marker beneath it instead.
    if (!IsInCheck())
        HighlightSelected();
    else
        ParkSelectionBackground();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
    if (MoveNumber != 0)
        return;
    // The range test comes first because the corner index is used to look up the rook: a king on
    // 62 would ask for square 65.
    if (Position + 3 <= 63)
        PrepareCastleMove(IsValidCastleKingSide(), +1, OwnRookOn(Position + 3));
    if (Position - 4 >= 0)
        PrepareCastleMove(IsValidCastleQueenSide(), -1, OwnRookOn(Position - 4));
}

// Castling -----------------------------------------------------------------------------------------

bool King::IsOnInitialSquare() const
{
    return (Color == PieceColor::White && Position == 4) || (Color == PieceColor::Black && Position == 60);
}

Rook* King::OwnRookOn(int square) const
{
    Square* holder = Board ? Board->SquareAt(square) : nullptr;
    Rook* rook = holder ? holder->Owner().FindInSubtree<Rook>() : nullptr;
    return rook && rook->Color == Color ? rook : nullptr;
}

// The attack test of the king's own steps, on the position as it stands: it
// sees every piece on the board, promoted ones included, and no captured one.
bool King::IsCheckInSquare(int SquareNr)
{
    if (!BoardSnapshot)
        return true;
    return BoardSnapshot::IsSquareInCheck(BoardSnapshot->SetSnapShot(-50, 0), static_cast<int>(Color), SquareNr);
}

int King::IsValidCastleKingSide()
{
    if (IsInCheck() || !IsOnInitialSquare())
        return NoSquare;
    // The king may neither pass over nor land on an attacked square. From 4 these are 5 and 6,
    // which must also be empty; the rook is expected on 7 and the answer is 6.
    if (IsCheckInSquare(Position + 1) || IsCheckInSquare(Position + 2))
        return NoSquare;
    if (PieceOn(Position + 1) || PieceOn(Position + 2))
        return NoSquare;
    Rook* rook = OwnRookOn(Position + 3);
    if (!rook || rook->MoveNumber != 0)
        return NoSquare;
    return Position + 2;
}

int King::IsValidCastleQueenSide()
{
    if (IsInCheck() || !IsOnInitialSquare())
        return NoSquare;
    for (int d = 1; d <= 3; ++d)
        if (IsCheckInSquare(Position - d))
            return NoSquare;
    // The rook passes one square more than the king: from 4 the king goes to 2, but 3, 2 and 1
    // must be empty for the rook coming from 0.
    for (int d = 1; d <= 3; ++d)
        if (PieceOn(Position - d))
            return NoSquare;
    Rook* rook = OwnRookOn(Position - 4);
    if (!rook || rook->MoveNumber != 0)
        return NoSquare;
    return Position - 2;
}

void King::PrepareCastleMove(int sq, int side, Rook* r)
{
    Square* square = Board ? Board->SquareAt(sq) : nullptr;
    if (sq == NoSquare || !square || !r)
        return;
    duo::Button* button = square->OwnButton();
    // Refs are captured instead of raw pointers, so a press after the king or the rook is gone
    // does nothing. MaySelect is asked again because the press comes later than the offer.
    if (button)
        button->AddPressListener([self = duo::Ref<King>(this), side, rook = duo::Ref<Rook>(r)] {
            if (King* king = self.Get(); king && king->MaySelect())
                king->Castle(side, rook);
        });
    MarkDestination(*square);
}

void King::Castle(int side, duo::Ref<Rook> r)
{
    Rook* rook = r.Get();
    if (!rook)
        return;
    // Worked out before the first MovePiece, which changes Position. King side from 4, ind is 5,
    // so the king goes to 6 and the rook to 5; queen side, ind is 3, so they go to 2 and 3.
    int ind = Position + side;
    MovePiece(ind + side, false);
    rook->MovePiece(ind, false);
    // Two moves were made but a castle is one turn, so one is taken off. NoteCastle must come
    // after this and after the rook's move: it stores the turn count and marks the newest history
    // entry as the rook's half.
    Board->Turn -= 1;
    if (Board->MoveList)
        Board->MoveList->NoteCastle();
}

// The watch ----------------------------------------------------------------------------------------

void King::OnFixedStep()
{
    if (!Board || Board->IsAddingSavedPieces || Board->IsReplayingMoves || !IsBound || !IsSetUp)
        return;
    if (!IsMoving) {
        ShowCheckMarker(IsInCheck());
        ++WatchSteps;
    }
    // A side is judged only while it is to move, once per turn, and only on a
    // settled position: no piece in flight and no promotion waiting.
    if (chkm != 0 && stlm != 0)
        return;
    if (Board->Turn % 2 != static_cast<int>(Color) % 2 || !Board->IsSettled() || Board->IsGameOver())
        return;
    auto* manager = duo::FindInScene<GameManager>();
    if (chkm == 0) {
        if (IsCheckMated() && manager)
            manager->EndGameChk(GetWinnerColor() + " wins!");
        chkm = 1;
        StartRoutine(WaitForNextTurnC());
    }
    if (stlm == 0) {
        if (IsStaleMated() && manager)
            manager->EndGameStlm();
        stlm = 1;
        StartRoutine(WaitForNextTurnS());
    }
}

void King::ShowCheckMarker(bool in_check)
{
    duo::SceneObject* marker = Checked.Get();
    if (!marker)
        return;
    if (in_check) {
        duo::SceneObject* square = CurrentSquare ? &CurrentSquare->Owner() : nullptr;
        if (!square)
            return;
        marker->SetShown(true);
        // This runs on each fixed step while the check lasts, so the tree is changed just when the
        // marker is not yet in place.
        if (marker->Parent() != square)
            marker->MoveUnder(square, false);
        if (marker->ChildIndex() != 0)
            marker->MakeFirstChild();
        marker->LocalPosition = {0, 0, 0};
    } else {
        marker->SetShown(false);
        duo::SceneObject* canvas = Board->Canvas();
        if (canvas && marker->Parent() != canvas)
            marker->MoveUnder(canvas, false);
    }
}

duo::Routine King::WaitForNextTurnC()
{
    // Both waits are needed: the side is still to move when the routine starts, so the second
    // alone would pass at once. Colour 0 judged on turn 4 waits for 5, then for 6.
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 != static_cast<int>(Color) % 2; });
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 == static_cast<int>(Color) % 2; });
    chkm = 0;
}

duo::Routine King::WaitForNextTurnS()
{
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 != static_cast<int>(Color) % 2; });
    co_await duo::WaitFor([this] { return Board && Board->Turn % 2 == static_cast<int>(Color) % 2; });
    stlm = 0;
}

std::vector<Piece*> King::OwnPiecesOnBoard() const
{
    std::vector<Piece*> pieces;
    for (int i = 0; i < Board->SquareCount(); ++i)
        if (Piece* piece = Board->PieceAt(i); piece && piece != this && piece->Color == Color)
            pieces.push_back(piece);
    return pieces;
}

bool King::IsCheckMated()
{
    if (!IsInCheck())
        return false;
    for (Piece* piece : OwnPiecesOnBoard())
        if (piece->Type != PieceType::King &&
            WithKind(*piece, false, [](auto& kind) { return kind.CanRemoveCheck(); }))
            return false;
    return KingHasNoValidMoves();
}

bool King::KingHasNoValidMoves()
{
    if (!BoardSnapshot)
        return true;
    // TTempp keeps the present position, since Candidates takes snapshots of its own while it
    // tests the steps.
    TTempp = BoardSnapshot->SetSnapShot(-50, 0);
    int squares = 0;
    int attacked = 0;
    for (int entry : Candidates()) {
        if (entry == NoSquare)
            continue;
        ++squares;
        if (BoardSnapshot::IsSquareInCheck(TTempp, static_cast<int>(Color), entry))
            ++attacked;
    }
    // With no step left both counts are 0 and the king has no move; with 3 steps and 1 attacked, 3
    // differs from 1 and it has one.
    return squares == attacked;
}

bool King::IsStaleMated()
{
    // Castling needs no test of its own: a legal castle has the next square empty and free from
    // attack, so the king then has an ordinary step too.
    if (IsInCheck() || !KingHasNoValidMoves())
        return false;
    for (Piece* piece : OwnPiecesOnBoard())
        if (piece->Type != PieceType::King && WithKind(*piece, false, [](auto& kind) { return kind.HasValidMove(); }))
            return false;
    return true;
}

std::string King::GetWinnerColor() const { return Color == PieceColor::White ? "Black" : "White"; }

}

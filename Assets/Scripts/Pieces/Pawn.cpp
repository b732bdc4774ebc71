/*
 * Works out the pawn's steps and diagonal captures and carries out its promotion. Candidates is
 * what a press offers and what the questions about legal moves read. On the last row the fixed
 * step opens the choice panel and hooks its four buttons; the chosen one leads to EvolvePawn,
 * which puts a clone of a template on the square, notes the promotion in the history and parks the
 * pawn instead of destroying it, because taking the move back needs it again.
 */
#include "Assets/Scripts/Pieces/Pawn.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Square.h"
#include "Platform/Log.h"
#include "Platform/World.h"

namespace duochess {

static_assert(IPieceBehaviour<Pawn>);

namespace {
struct PanelButton {
    const char* Word;
    PieceType Kind;
};
constexpr PanelButton PanelButtons[4] = {
    {"Knight", PieceType::Knight}, {"Bishop", PieceType::Bishop}, {"Rook", PieceType::Rook}, {"Queen", PieceType::Queen}};
}

std::string Pawn::PanelChoiceName(PieceType kind, int color)
{
    // The colour number is joined to the word to make the name of the panel's child: Queen with
    // colour 1 gives "Queen1". A kind that is not offered gives an empty name.
    for (const PanelButton& entry : PanelButtons)
        if (entry.Kind == kind)
            return std::string(entry.Word) + std::to_string(color);
    return "";
}

void Pawn::OnCreate()
{
    TakeButtonAndBoard();
    StartRoutine(WaitForPiecesToBeSetup());
}

duo::Routine Pawn::WaitForPiecesToBeSetup()
{
    co_await duo::WaitFor([this] { return IsPositionFinal(); });
    BindToSquare(PieceType::Pawn);
    if (Press)
        Press->AddPressListener([this] {
            if (MaySelect())
                SelectPiece(this);
        });
}

bool Pawn::CanDoubleMove() const
{
    return (Color == PieceColor::White && Position >= 8 && Position <= 15) ||
        (Color == PieceColor::Black && Position >= 48 && Position <= 55);
}

int Pawn::IsValidMove(int ind) { return StepTest(ind, OwnKingInCheck()); }

int Pawn::IsValidCapture(int ind, int SupposedY, int SupposedX)
{
    return CaptureTest(ind, SupposedY, SupposedX, OwnKingInCheck());
}

int Pawn::StepTest(int ind, bool king_in_check)
{
    // A straight step cannot slip over the side edge, so the range test is enough and no row or
    // column is needed.
    if (ind < 0 || ind > 63)
        return NoSquare;
    // The double step also needs an empty square in between and a pawn that has not moved; from 12
    // a white pawn reaches 28 if 20 is free as well.
    if (ind == DoubleStep() && (PieceOn(ForwardStep()) || MoveNumber > 0))
        return NoSquare;
    if (PieceOn(ind))
        return NoSquare;
    return PinTestPasses(ind, king_in_check) ? ind : NoSquare;
}

int Pawn::CaptureTest(int ind, int y, int x, bool king_in_check)
{
    if (!Lands(ind, y, x))
        return NoSquare;
    Piece* standing = PieceOn(ind);
    if (!standing || standing->Color == Color)
        return NoSquare;
    return PinTestPasses(ind, king_in_check) ? ind : NoSquare;
}

int Pawn::IsValidAttack(int ind, int SupposedY, int SupposedX)
{
    return Lands(ind, SupposedY, SupposedX) ? ind : NoSquare;
}

std::vector<int> Pawn::Candidates()
{
    bool king_in_check = OwnKingInCheck();
    auto filtered = [&](int s) { return king_in_check ? IsValidCheckRemover(s) : s; };
    int y = PosY() + Pattern;
    std::vector<int> candidates;
    candidates.reserve(4);
    candidates.push_back(filtered(StepTest(ForwardStep(), king_in_check)));
    if (CanDoubleMove())
        candidates.push_back(filtered(StepTest(DoubleStep(), king_in_check)));
    // Row and column go along because the index can wrap: from 15 with Pattern 1 this capture is 8
    // + 2 * 8 = 24, a real square, but column 8.
    candidates.push_back(filtered(CaptureTest(PosX() + 1 + y * 8, y, PosX() + 1, king_in_check)));
    candidates.push_back(filtered(CaptureTest(PosX() - 1 + y * 8, y, PosX() - 1, king_in_check)));
    return candidates;
}

void Pawn::SelectPiece(Piece*)
{
    HighlightSelected();
    DeleteAllCurrentSelections();
    PrepareMovableSquares(Candidates());
}

bool Pawn::IsChecking(int sq)
{
    int y = PosY() + Pattern;
    for (int x : {PosX() + 1, PosX() - 1})
        if (Lands(x + y * 8, y, x) && x + y * 8 == sq)
            return true;
    return false;
}

// Both answers ask for exactly the moves a press would offer: the double step
// only from the home row, captures included, each one legal.
bool Pawn::CanRemoveCheck()
{
    for (int s : Candidates())
        if (s != NoSquare)
            return true;
    return false;
}

bool Pawn::HasValidMove() { return CanRemoveCheck(); }

// Promotion ----------------------------------------------------------------------------------------

void Pawn::OnFixedStep()
{
    if (!Board || Board->IsAddingSavedPieces || Board->IsReplayingMoves || !IsBound || !IsSetUp)
        return;
    WatchLastRow();
}

bool Pawn::WatchLastRow()
{
    // Only a pawn standing on its square asks: a captured or promoted pawn is
    // parked and never opens the panel.
    if (a != 0 || !CurrentSquare || CurrentSquare->piece.Get() != this)
        return false;
    if ((Pattern == 1 && Position >= 56 && Position <= 63) || (Pattern == -1 && Position >= 0 && Position <= 7)) {
        OnPawnReachEndOfBoard();
        // Keeps the panel from being opened again on the next fixed step. Move puts this back to 0
        // half a second after the promotion is taken back, so the pawn can ask again.
        a = 1;
        return true;
    }
    return false;
}

duo::SceneObject* Pawn::MoversPanel() const
{
    duo::SceneObject* holder = Board ? Board->PawnEvolveHolder.Get() : nullptr;
    return holder ? holder->Child(static_cast<int>(Color)) : nullptr;
}

void Pawn::OnPawnReachEndOfBoard()
{
    duo::Log::Error("Pawn reached end, evolving");
    duo::SceneObject* holder = Board ? Board->PawnEvolveHolder.Get() : nullptr;
    if (!holder)
        return;
    holder->SetShown(true);
    int color = static_cast<int>(Color);
    duo::SceneObject* mine = holder->Child(color);
    if (mine)
        mine->SetShown(true);
    // Colours are 0 and 1 and serve as child indexes, so 1 - color is the other side's panel.
    if (duo::SceneObject* other = holder->Child(1 - color))
        other->SetShown(false);
    if (!mine)
        return;
    for (const PanelButton& entry : PanelButtons) {
        duo::SceneObject* object = mine->FindChild(PanelChoiceName(entry.Kind, color));
        auto* button = object ? object->Get<duo::Button>() : nullptr;
        if (!button)
            continue;
        button->AddPressListener([self = duo::Ref<Pawn>(this), kind = entry.Kind] {
            if (Pawn* pawn = self.Get())
                pawn->EvolvePawn(pawn->Position, kind);
        });
    }
}

void Pawn::EvolvePawn(int square_index, PieceType kind)
{
    duo::Log::Warning("EVOLVING PAWN");
    // Templates stand six to a colour and kinds count from 1: colour 1 with kind 2 gives 6 + 2 - 1
    // = 7.
    size_t index = static_cast<size_t>(static_cast<int>(Color) * 6 + static_cast<int>(kind) - 1);
    Square* square = Board ? Board->SquareAt(square_index) : nullptr;
    Piece* source = Board && index < Board->PieceTemplates.size() ? Board->PieceTemplates[index].Get() : nullptr;
    // Nothing has been changed yet, so a refused choice leaves the pawn and the panel as they
    // were.
    if (!square || !source) {
        duo::Log::Error("A pawn cannot be promoted on square " + std::to_string(square_index) + ".");
        return;
    }
    duo::SceneObject& clone = duo::CloneTemplate(source->Owner(), &square->Owner());
    square->piece = clone.Get<Piece>();
    clone.LocalPosition = {0, 0, 0};
    if (Board->PawnEvolveHolder)
        Board->PawnEvolveHolder->SetShown(false);
    // Must run before another move is added or the turn changes: it marks the newest entry and
    // stores the turn that ReverseLastEntry later looks for.
    if (auto* history = duo::FindInScene<Move>())
        history->NotePromotion(static_cast<int>(kind));
    if (duo::SceneObject* canvas = Board->Canvas()) {
        Owner().MoveUnder(canvas, true);
        Owner().MakeFirstChild();
    }
    // Without this the listeners of this pawn would still fire at the next promotion of its colour
    // and promote it a second time.
    if (duo::SceneObject* mine = MoversPanel())
        for (const PanelButton& entry : PanelButtons)
            if (duo::SceneObject* object = mine->FindChild(PanelChoiceName(entry.Kind, static_cast<int>(Color))))
                if (auto* button = object->Get<duo::Button>())
                    button->RemoveAddedPressListeners();
}

}

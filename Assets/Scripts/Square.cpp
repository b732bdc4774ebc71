#include "Assets/Scripts/Square.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Piece.h"
#include "Platform/World.h"

namespace duochess {

int Square::Index() const { return Owner().ChildIndex() + 1; }

void Square::MoveSelectedPieceToSquare(Piece* ToMove) { piece = ToMove; }

void Square::OnCreate() { StartRoutine(WaitForPiecesToBeSetup2()); }

duo::Routine Square::WaitForPiecesToBeSetup2()
{
    co_await duo::WaitFor([] {
        auto* board = duo::FindInScene<Board>();
        return board && !board->IsAddingSavedPieces;
    });
    OnPress = Get<duo::Button>();
    if (Owner().ChildCount() > 0)
        piece = FirstPieceAmongDescendants();
}

Piece* Square::FirstPieceAmongDescendants() const { return Owner().FindInSubtree<Piece>(); }

void Square::OnFixedStep()
{
    // Nearly always the piece referred to stands right here, and nothing needs
    // looking at; the refresh matters when a piece has been put back.
    if (Piece* current = piece.Get(); current && current->Owner().Parent() == &Owner())
        return;
    if (Owner().ChildCount() == 0)
        return;
    if (Piece* found = FirstPieceAmongDescendants())
        piece = found;
}

}

#include "Assets/Scripts/Square.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Piece.h"
#include "Platform/World.h"

namespace duochess {

int Square::Index() const { return gameObject().SiblingIndex() + 1; }

void Square::MoveSelectedPieceToSquare(Piece* ToMove) { piece = ToMove; }

void Square::Awake() { StartCoroutine(WaitForPiecesToBeSetup2()); }

duo::Routine Square::WaitForPiecesToBeSetup2()
{
    co_await duo::WaitUntil([] {
        auto* board = duo::FindObjectOfType<Board>();
        return board && !board->IsAddingSavedPieces;
    });
    OnPress = GetComponent<duo::Button>();
    if (gameObject().ChildCount() > 0)
        piece = FirstPieceAmongDescendants();
}

Piece* Square::FirstPieceAmongDescendants() const { return gameObject().GetComponentInChildren<Piece>(); }

void Square::FixedUpdate()
{
    // Nearly always the piece referred to stands right here, and nothing needs
    // looking at; the refresh matters when a piece has been put back.
    if (Piece* current = piece.Get(); current && current->OwnerObject()->Parent() == OwnerObject())
        return;
    if (gameObject().ChildCount() == 0)
        return;
    if (Piece* found = FirstPieceAmongDescendants())
        piece = found;
}

}

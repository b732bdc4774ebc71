// One of the 64 squares: the piece that stands on it and its own button,
// which a selection arms while the square is a legal destination.
#pragma once

#include "Platform/Button.h"
#include "Platform/Component.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class Piece;

class Square : public duo::Component {
public:
    DUO_COMPONENT(Square)

    duo::Ref<Piece> piece;
    duo::Ref<duo::Button> OnPress;

    // The square's button: the one it took once the pieces were set up, or,
    // before that, the one on its object.
    duo::Button* OwnButton() const { return OnPress ? OnPress.Get() : Get<duo::Button>(); }

    // The square's child index plus one (1 to 64).
    int Index() const;
    void MoveSelectedPieceToSquare(Piece* ToMove);

    void OnCreate() override;
    void OnFixedStep() override;

private:
    duo::Routine WaitForPiecesToBeSetup2();
    Piece* FirstPieceAmongDescendants() const;
};

}

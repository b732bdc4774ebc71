// Shows beside a player's tray how far ahead in material that player is
// ("+3"), counting the pieces on the board by their worth; nothing while the
// player is level or behind.
#pragma once

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/Label.h"
#include "Platform/Ref.h"

namespace duochess {

class MaterialLead : public duo::Component {
public:
    DUO_COMPONENT(MaterialLead)

    PieceColor Side = PieceColor::White;
    duo::Ref<duo::Label> Text;

    // White's material less Black's, from the pieces on the board.
    static int Difference(const duochess::Board& board);

    void OnFrame() override;

private:
    duo::Ref<duochess::Board> m_board;
};

}

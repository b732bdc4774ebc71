// Lights a player's band while that player is to move.
#pragma once

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Ref.h"

namespace duochess {

class TurnIndicator : public duo::Component {
public:
    DUO_COMPONENT(TurnIndicator)

    PieceColor Side = PieceColor::White;
    duo::Ref<duo::GameObject> Light;

    void Update() override;

private:
    duo::Ref<duochess::Board> m_board;
};

}

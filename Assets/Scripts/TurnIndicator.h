// Lights a player's band while that player is to move.
#pragma once

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/SceneObject.h"
#include "Platform/Ref.h"

namespace duochess {

class TurnIndicator : public duo::Component {
public:
    DUO_COMPONENT(TurnIndicator)

    PieceColor Side = PieceColor::White;
    duo::Ref<duo::SceneObject> Light;

    void OnFrame() override;

private:
    duo::Ref<duochess::Board> m_board;
};

}

// Lights a player's band while that player is to move: "Your move", or
// "Check" in the warning colours while that player's king is in check.
#pragma once

#include "Assets/Scripts/Piece.h"
#include <string>

#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/SceneObject.h"
#include "Platform/Ref.h"

namespace duochess {

class King;

class TurnIndicator : public duo::Component {
public:
    DUO_COMPONENT(TurnIndicator)

    PieceColor Side = PieceColor::White;
    duo::Ref<duo::SceneObject> Light;
    // The light's face and text, set in the scene (each may be left empty).
    duo::Ref<duo::Image> Face;
    duo::Ref<duo::Label> Text;
    std::string MoveText = "Your move";
    std::string CheckText = "Check";
    duo::Color MoveFace {1, 1, 1, 1};
    duo::Color CheckFace {1, 1, 1, 1};
    duo::Color MoveTextColor {0, 0, 0, 1};
    duo::Color CheckTextColor {0, 0, 0, 1};

    // Whether the light says "Check".
    bool ShowsCheck() const { return m_check; }

    void OnFrame() override;

private:
    bool InCheck();

    duo::Ref<duochess::Board> m_board;
    duo::Ref<duochess::King> m_king;
    bool m_check = false;
};

}

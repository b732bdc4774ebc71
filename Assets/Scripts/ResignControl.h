// A player's resign button: the first press asks, a second press within a
// few seconds resigns, so that a stray tap never ends the game. The question
// lapses when the time is up or a move is made.
#pragma once

#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Math.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class Board;
class GameManager;

class ResignControl : public duo::Component {
public:
    DUO_COMPONENT(ResignControl)

    PieceColor Side = PieceColor::White;
    duo::Ref<duo::Image> Face;
    duo::Ref<duo::Label> Label;
    duo::Color Normal;
    duo::Color Asking;
    duo::Color Unavailable;
    duo::Color LabelNormal;
    duo::Color LabelAsking;
    duo::Color LabelUnavailable;
    float ConfirmSeconds = 3;

    // The button's action.
    void Press();
    // Whether the button is waiting for the second press.
    bool IsAsking() const { return m_asking; }

    void OnFrame() override;

private:
    duo::Routine Lapse(int asked);
    bool FindParts();
    void ShowLook();

    duo::Ref<duochess::Board> m_board;
    duo::Ref<GameManager> m_manager;
    bool m_asking = false;
    int m_asked = 0;
    int m_askedTurn = 0;
    int m_shown = -1;
};

}

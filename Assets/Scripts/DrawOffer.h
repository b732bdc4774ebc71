// A draw by agreement. A player offers with their draw button; the offer
// shows on the other player's side, who accepts it with their own draw
// button or declines it. The one who offered may take it back with a second
// press, and any move (or a move taken back) ends it.
#pragma once

#include <array>

#include "Assets/Scripts/Piece.h"
#include "Platform/Button.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Math.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"
#include "Platform/SceneObject.h"

namespace duochess {

class Board;
class GameManager;

class DrawOffer : public duo::Component {
public:
    DUO_COMPONENT(DrawOffer)

    // Each player's parts, White's first: the draw button with its face and
    // label, and the notice over the player's tray with its text and the
    // button that declines an offer.
    std::array<duo::Ref<duo::Button>, 2> DrawButtons;
    std::array<duo::Ref<duo::Image>, 2> Faces;
    std::array<duo::Ref<duo::Label>, 2> Labels;
    std::array<duo::Ref<duo::SceneObject>, 2> Notices;
    std::array<duo::Ref<duo::Label>, 2> NoticeTexts;
    std::array<duo::Ref<duo::Button>, 2> DeclineButtons;
    duo::Color Normal;
    duo::Color Waiting;     // the face of the button of the player who offered
    duo::Color Accepting;   // the face of the button that would accept
    duo::Color Unavailable;
    duo::Color LabelNormal;
    duo::Color LabelWaiting;
    duo::Color LabelAccepting;
    duo::Color LabelUnavailable;
    // How long the player who offered reads that the offer was declined.
    float DeclinedSeconds = 2.5f;

    void OnCreate() override;
    void OnFrame() override;

    // A press on `side`'s draw button: offers a draw, takes one's own offer
    // back, or accepts the other's.
    void PressDraw(PieceColor side);
    // `side` declines the other's offer.
    void Decline(PieceColor side);

    // The side whose offer stands: 0 White, 1 Black, -1 none.
    int OfferedBy() const { return m_offeredBy; }

private:
    bool FindParts();
    void Withdraw();
    void ShowLook();
    duo::Routine ShowDeclined(int side, int declines);

    duo::Ref<duochess::Board> m_board;
    duo::Ref<GameManager> m_manager;
    int m_offeredBy = -1;
    int m_offerTurn = 0;
    // The side that reads that its offer was declined, and for which decline.
    int m_declinedTo = -1;
    int m_declines = 0;
};

}

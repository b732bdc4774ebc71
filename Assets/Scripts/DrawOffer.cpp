/*
 * Runs the draw offer between the two players on a small shared state: whose offer stands, the
 * turn it was made on, and who is being told of a refusal. Button presses reach PressDraw and
 * Decline, which change that state, and ShowLook then redraws both sides from it. OnFrame drops an
 * offer once the turn has changed or the game is over, so a move need not be reported here.
 */
#include "Assets/Scripts/DrawOffer.h"

#include <string>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Platform/World.h"

namespace duochess {

void DrawOffer::OnCreate()
{
    for (int side = 0; side < 2; ++side) {
        PieceColor color = static_cast<PieceColor>(side);
        // The listeners hold a Ref and test it at each press, so a press does nothing once the Ref
        // no longer yields the component.
        auto self = duo::Ref<DrawOffer>(this);
        if (auto* button = DrawButtons[static_cast<size_t>(side)].Get())
            button->AddPressListener([self, color] {
                if (DrawOffer* offer = self.Get())
                    offer->PressDraw(color);
            });
        if (auto* button = DeclineButtons[static_cast<size_t>(side)].Get())
            button->AddPressListener([self, color] {
                if (DrawOffer* offer = self.Get())
                    offer->Decline(color);
            });
    }
    ShowLook();
}

bool DrawOffer::FindParts()
{
    if (!m_board)
        m_board = duo::FindInScene<duochess::Board>();
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();
    return m_board && m_manager;
}

void DrawOffer::PressDraw(PieceColor color)
{
    if (!FindParts() || m_manager->IsGameOver() || m_board->IsAddingSavedPieces)
        return;
    // A move made since the offer has ended it.
    if (m_offeredBy >= 0 && m_board->Turn != m_offerTurn)
        Withdraw();
    int side = static_cast<int>(color);
    // White is 0 and Black is 1, so 1 - side is the opponent: with Black's offer standing (1), a
    // press by White (0) matches 1 - 0 and accepts it.
    if (m_offeredBy == side) {
        Withdraw();
    } else if (m_offeredBy == 1 - side) {
        // The offer is cleared before the game ends, so the ShowLook below finds neither side
        // waiting or accepting.
        Withdraw();
        m_manager->AgreeDraw();
    } else if (!m_board->IsPromotionPending()) {
        // The position waits for the promotion choice before a draw is offered on it.
        m_offeredBy = side;
        m_offerTurn = m_board->Turn;
        m_declinedTo = -1;
        duo::Announce(std::string(ColorName(color)) + " offers a draw. " + ColorName(OtherColor(color)) +
                      ": press Draw to accept, or Decline.");
    }
    ShowLook();
}

void DrawOffer::Decline(PieceColor color)
{
    int side = static_cast<int>(color);
    // Only the side facing an offer can decline; with no offer (-1), or with one's own standing,
    // the press is ignored.
    if (m_offeredBy != 1 - side)
        return;
    Withdraw();
    duo::Announce(std::string(ColorName(color)) + " declines the draw.");
    m_declinedTo = 1 - side;
    StartRoutine(ShowDeclined(1 - side, ++m_declines));
    ShowLook();
}

void DrawOffer::Withdraw()
{
    m_offeredBy = -1;
}

duo::Routine DrawOffer::ShowDeclined(int side, int declines)
{
    co_await duo::WaitRealSeconds(DeclinedSeconds);
    // Each decline has its own number, so an old timer cannot cut a newer notice short: after
    // declines 1 and 2, the routine holding 1 finds m_declines at 2 and leaves the notice alone.
    if (declines == m_declines && m_declinedTo == side) {
        m_declinedTo = -1;
        ShowLook();
    }
}

void DrawOffer::OnFrame()
{
    if (!FindParts())
        return;
    if (m_offeredBy >= 0 && (m_board->Turn != m_offerTurn || m_manager->IsGameOver()))
        Withdraw();
    if (m_declinedTo >= 0 && m_manager->IsGameOver())
        m_declinedTo = -1;
    ShowLook();
}

// This can run every frame, so each property is compared first and written only when it differs.
void DrawOffer::ShowLook()
{
    // OnCreate draws the look before FindParts has run, so the manager may still be unset; the
    // game then counts as not over.
    bool over = m_manager && m_manager->IsGameOver();
    for (int side = 0; side < 2; ++side) {
        size_t i = static_cast<size_t>(side);
        bool waiting = m_offeredBy == side;
        bool accepting = m_offeredBy == 1 - side;
        duo::Color face = over ? Unavailable : waiting ? Waiting : accepting ? Accepting : Normal;
        duo::Color ink = over ? LabelUnavailable : waiting ? LabelWaiting : accepting ? LabelAccepting : LabelNormal;
        const char* word = waiting ? "Cancel" : accepting ? "Accept" : "Draw";
        if (auto* image = Faces[i].Get(); image && !(image->Color == face))
            image->Color = face;
        if (auto* label = Labels[i].Get()) {
            if (!(label->Color == ink))
                label->Color = ink;
            if (label->Text != word)
                label->Text = word;
        }
        bool declined = m_declinedTo == side;
        bool told = !over && (accepting || waiting || declined);
        if (auto* notice = Notices[i].Get(); notice && notice->IsShownLocally() != told)
            notice->SetShown(told);
        if (auto* text = NoticeTexts[i].Get(); text && told) {
            std::string other = ColorName(OtherColor(static_cast<PieceColor>(side)));
            std::string line = accepting ? other + " offers a draw"
                : waiting                ? "Draw offered to " + other
                                         : other + " declines the draw";
            if (text->Text != line)
                text->Text = line;
        }
        if (auto* decline = DeclineButtons[i].Get(); decline && decline->Owner().IsShownLocally() != (accepting && !over))
            decline->Owner().SetShown(accepting && !over);
    }
}

}

/*
 * Keeps a resign button's question and its look. Press asks first and resigns on the next press
 * while m_asking still holds; Lapse and OnFrame can withdraw the question in between.
 */
#include "Assets/Scripts/ResignControl.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Platform/World.h"

namespace duochess {

namespace {
enum Look { Plain, AskingLook, Off };
}

bool ResignControl::FindParts()
{
    // Each part is looked up again until it is found, so the button may exist before the board or
    // the manager.
    if (!m_board)
        m_board = duo::FindInScene<duochess::Board>();
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();
    return m_board && m_manager;
}

void ResignControl::Press()
{
    if (!FindParts() || m_manager->IsGameOver() || m_board->IsAddingSavedPieces)
        return;
    // The position waits for the promotion choice before the game can end.
    if (m_board->IsPromotionPending())
        return;
    if (!m_asking) {
        m_asking = true;
        m_askedTurn = m_board->Turn;
        StartRoutine(Lapse(++m_asked));
        ShowLook();
        duo::Announce(std::string(ColorName(Side)) + ": press Resign again to resign.");
        return;
    }
    m_asking = false;
    m_manager->Resign(Side);
    ShowLook();
}

duo::Routine ResignControl::Lapse(int asked)
{
    co_await duo::WaitRealSeconds(ConfirmSeconds);
    // The number shows whether this wait belongs to the latest question. If question 1 was
    // withdrawn by a move and question 2 asked, the first wait ends without touching the second.
    if (asked == m_asked)
        m_asking = false;
}

void ResignControl::OnFrame()
{
    if (!FindParts())
        return;
    if (m_asking && (m_board->Turn != m_askedTurn || m_manager->IsGameOver()))
        m_asking = false;
    ShowLook();
}

void ResignControl::ShowLook()
{
    int look = m_manager && m_manager->IsGameOver() ? Off : m_asking ? AskingLook : Plain;
    // m_shown starts at -1, which is no look, so the first call paints.
    if (look == m_shown)
        return;
    m_shown = look;
    if (Face)
        Face->Color = look == Off ? Unavailable : look == AskingLook ? Asking : Normal;
    if (Label) {
        Label->Color = look == Off ? LabelUnavailable : look == AskingLook ? LabelAsking : LabelNormal;
        Label->Text = look == AskingLook ? "Resign?" : "Resign";
    }
}

}

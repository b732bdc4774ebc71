#include "Assets/Scripts/TurnIndicator.h"

#include "Assets/Scripts/Board.h"
#include "Platform/World.h"

namespace duochess {

void TurnIndicator::OnFrame()
{
    if (!m_board) {
        m_board = duo::FindInScene<duochess::Board>();
        if (!m_board)
            return;
    }
    if (!Light)
        return;
    // While a promotion waits for its choice the player who moved is still busy.
    bool lit = !m_board->IsAddingSavedPieces && m_board->Turn % 2 == static_cast<int>(Side) &&
        !m_board->IsPromotionPending() && !m_board->IsGameOver();
    Light->SetShown(lit);
}

}

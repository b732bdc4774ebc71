#include "Assets/Scripts/TurnIndicator.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Pieces/King.h"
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
    bool check = lit && InCheck();
    if (check == m_check && Text && !Text->Text.empty())
        return;
    m_check = check;
    if (Text) {
        Text->Text = check ? CheckText : MoveText;
        Text->Color = check ? CheckTextColor : MoveTextColor;
    }
    if (Face)
        Face->Color = check ? CheckFace : MoveFace;
}

bool TurnIndicator::InCheck()
{
    if (!m_king) {
        for (King* king : duo::FindAllInScene<King>())
            if (king->Color == Side)
                m_king = king;
        if (!m_king)
            return false;
    }
    // The king's watch shows its marker exactly while it is in check.
    return m_king->Checked && m_king->Checked->IsShownLocally() && m_king->WatchSteps > 0;
}

}

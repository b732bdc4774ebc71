/*
 * Polls the board each frame and recolours a button's face and label when undo availability
 * changes.
 */
#include "Assets/Scripts/UndoButtonLook.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Platform/World.h"

namespace duochess {

void UndoButtonLook::OnFrame()
{
    if (!m_board) {
        m_board = duo::FindInScene<duochess::Board>();
        if (!m_board)
            return;
    }
    int available = m_board->MoveList && m_board->MoveList->Count() > 0 && !m_board->IsGameOver() &&
            !m_board->IsPromotionPending()
        ? 1
        : 0;
    // m_shown starts at -1, so the first frame with a board sets the colours.
    if (available == m_shown)
        return;
    m_shown = available;
    if (Face)
        Face->Color = available ? Available : Unavailable;
    if (Label)
        Label->Color = available ? LabelAvailable : LabelUnavailable;
}

}

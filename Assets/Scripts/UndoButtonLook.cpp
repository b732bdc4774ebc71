#include "Assets/Scripts/UndoButtonLook.h"

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Platform/World.h"

namespace duochess {

void UndoButtonLook::Update()
{
    if (!m_board) {
        m_board = duo::FindObjectOfType<duochess::Board>();
        if (!m_board)
            return;
    }
    int available = m_board->MoveList && m_board->MoveList->Count() > 0 && !m_board->IsGameOver() ? 1 : 0;
    if (available == m_shown)
        return;
    m_shown = available;
    if (Face)
        Face->color = available ? Available : Unavailable;
    if (Label)
        Label->color = available ? LabelAvailable : LabelUnavailable;
}

}

#include "Assets/Scripts/MaterialLead.h"

#include <string>

#include "Assets/Scripts/Board.h"
#include "Platform/World.h"

namespace duochess {

int MaterialLead::Difference(const duochess::Board& board)
{
    int difference = 0;
    for (int i = 0; i < board.SquareCount(); ++i)
        if (const Piece* piece = board.PieceAt(i))
            difference += piece->Color == PieceColor::White ? piece->Value() : -piece->Value();
    return difference;
}

void MaterialLead::OnFrame()
{
    if (!m_board) {
        m_board = duo::FindInScene<duochess::Board>();
        if (!m_board)
            return;
    }
    if (!Text || m_board->IsAddingSavedPieces)
        return;
    int lead = Difference(*m_board) * (Side == PieceColor::White ? 1 : -1);
    std::string shown = lead > 0 ? '+' + std::to_string(lead) : "";
    if (Text->Text != shown)
        Text->Text = shown;
}

}

// The game in words, for a screen reader: each move once it has settled
// ("White knight g1 to f3. Black to move."), a capture, a check, the end of
// the game, a move taken back, the promotion choice, and what a selected
// piece can do. It also keeps every square's spoken name ("e4, black pawn,
// can capture") up to date, so a square read aloud says what stands on it.
#pragma once

#include <string>
#include <vector>

#include "Platform/Component.h"
#include "Platform/Ref.h"

namespace duochess {

class Board;
class GameManager;

class Announcer : public duo::Component {
public:
    DUO_COMPONENT(Announcer)

    void OnFrame() override;

    // The words for the step from one position to the next (each the 64
    // piece codes and the turn); empty when the step is not one move.
    static std::string MoveWords(const std::vector<int>& before, int turn_before, const std::vector<int>& after,
        int turn_after);
    static std::string SquareWords(int square);
    static std::string PieceWords(int code);

private:
    // The words for a position that has just settled: the move that led to
    // it (or its taking back), a check, and whose turn it is or how it ended.
    std::string PositionWords(const std::vector<int>& cells, int turn, GameManager* manager);
    std::string EndWords(GameManager& manager);
    std::string SelectionWords(Board& board, int selected, const std::vector<int>& marked);
    void NameSquares(Board& board, int selected, const std::vector<int>& marked);

    duo::Ref<Board> m_board;
    duo::Ref<GameManager> m_manager;
    bool m_started = false;
    std::vector<int> m_cells;
    int m_turn = 0;
    bool m_waiting = false;
    std::vector<int> m_waitCells;
    int m_waitTurn = 0;
    long m_waitWatch = 0;
    std::string m_squareKey;
    std::string m_selectionKey;
    bool m_panelShown = false;
    bool m_endSaid = false;
};

}

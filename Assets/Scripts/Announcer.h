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
#include "Platform/SceneObject.h"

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
    void NameSquares(Board& board, const std::vector<int>& cells, int selected, const std::vector<int>& marked);
    // The square under the selection background, or -1.
    int SelectedSquare(Board& board);

    duo::Ref<Board> m_board;
    duo::Ref<GameManager> m_manager;
    duo::Ref<duo::SceneObject> m_background;
    // This frame's board, and the marked squares of a selection.
    std::vector<int> m_now;
    std::vector<int> m_marked;
    // What was said last: the position, and the selection.
    bool m_started = false;
    std::vector<int> m_cells;
    int m_turn = 0;
    int m_saidSelected = -1;
    std::vector<int> m_saidMarked;
    // What the squares' spoken names were made from.
    std::vector<int> m_namedCells;
    int m_namedSelected = -2;
    std::vector<int> m_namedMarked;
    bool m_waiting = false;
    std::vector<int> m_waitCells;
    int m_waitTurn = 0;
    long m_waitWatch = 0;
    bool m_panelShown = false;
    bool m_endSaid = false;
};

}

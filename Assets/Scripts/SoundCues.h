// What the players hear and feel of the game: the sound of each move as it is
// made (a capture, a castle, a check and a promotion each with a sound of
// their own, a move taken back with a move's), a short vibration with each
// move, and the end of the game. All of it within the settings' switch.
#pragma once

#include <vector>

#include "Platform/Component.h"
#include "Platform/Ref.h"

namespace duochess {

class Board;
class GameManager;

class SoundCues : public duo::Component {
public:
    DUO_COMPONENT(SoundCues)

    void OnFrame() override;

    // The sound of the step from one position to the next (each the 64 piece
    // codes and the turn): a move forward, a promotion's choice, or a move
    // taken back; none (nullptr) when the board did not change so.
    static const char* StepSound(const std::vector<int>& before, int turn_before, const std::vector<int>& after,
        int turn_after);

private:
    duo::Ref<Board> m_board;
    duo::Ref<GameManager> m_manager;
    bool m_started = false;
    std::vector<int> m_cells;
    std::vector<int> m_now;
    int m_turn = 0;
    bool m_over = false;
    bool m_replaying = false;
};

}

// The chess clock of the game scene, when the players chose one: the side to
// move's time runs down from the game's start, each move adds the increment,
// a move taken back gives both times back as they were, and a time that runs
// out ends the game. It stands still while the promotion panel or the save
// panel shows and once the game is over (and, as all game time does, while
// the game is hidden). Each player's time shows in their own band, in place
// of their turn light, and is lit as that was.
//
// The clock keeps time by deadlines the world knows: while it runs, a delayed
// call waits for the next moment its face changes (the next second, or tenth
// under ten seconds) or its time runs out, so a frame loop that sleeps while
// nothing moves still wakes for it.
#pragma once

#include <array>

#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/Piece.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "Platform/Ref.h"
#include "Platform/SceneObject.h"

namespace duochess {

class Board;
class GameManager;
class TurnIndicator;

class ChessClock : public duo::Component {
public:
    DUO_COMPONENT(ChessClock)

    // Set in the scene, White's first: each band's clock (shown only when
    // there is a clock), its time, its lit face (shown while that side is to
    // move) and the band's turn light, whose part the lit face takes.
    std::array<duo::Ref<duo::SceneObject>, 2> Faces;
    std::array<duo::Ref<duo::Label>, 2> T_Times;
    std::array<duo::Ref<duo::SceneObject>, 2> LitFaces;
    std::array<duo::Ref<TurnIndicator>, 2> Lights;
    duo::Color TimeColor {1, 1, 1, 1};
    duo::Color LitTimeColor {0, 0, 0, 1};
    duo::Color CheckTimeColor {1, 1, 1, 1};
    duo::Color LowTimeColor {1, 0, 0, 1};
    // Under this many seconds the time shows tenths, turns to LowTimeColor
    // and the low-time warning sounds, once each time it gets there.
    double LowSeconds = 10;

    // Reads the chosen time control.
    void OnCreate() override;
    void OnFrame() override;

    bool IsOn() const { return m_state.IsOn(); }
    // Whether a time is running down now.
    bool IsCounting() const { return m_counting; }
    // The clock's whole state as of its last look at the game (this frame's,
    // or an earlier one's when it has not looked yet), and as of now.
    const ClockState& State() const { return m_state; }
    const ClockState& StateNow();
    double SecondsLeft(PieceColor side) const { return m_state.LeftOf(side); }
    // Puts a kept clock back, for a game continued on the position it was
    // kept on: the clock goes on from these times, and the moves taken back
    // from here on give back the times it remembers.
    void Restore(const ClockState& state);

private:
    // Brings the clock up to this moment: charges the running time, follows
    // the moves made and taken back since, judges a time-out, and shows.
    void Refresh();
    void Begin(Board& board);
    bool ShouldCount(Board& board) const;
    void Show();
    // Waits for the next moment the running clock's face changes.
    void ScheduleTick();

    ClockState m_state;
    duo::Ref<Board> m_board;
    duo::Ref<GameManager> m_manager;
    bool m_begun = false;
    // The turn the clock has followed the game to, the side it charges, and
    // since when.
    int m_turn = 0;
    bool m_counting = false;
    PieceColor m_side = PieceColor::White;
    double m_since = 0;
    std::array<bool, 2> m_warned {false, false};
    // The pending tick: its due time and its number (an older tick that
    // fires is stale and does nothing).
    double m_tickDue = -1;
    long m_ticks = 0;
};

}

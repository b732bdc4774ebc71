#include "Assets/Scripts/ChessClock.h"

#include <algorithm>
#include <cmath>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/TurnIndicator.h"
#include "Platform/PreferencesStore.h"
#include "Platform/World.h"

namespace duochess {

namespace {

// A tick waits until just past the moment it is for, so the time it finds
// has crossed it.
constexpr double PastTheMoment = 0.001;

}

void ChessClock::OnCreate()
{
    int choice = duo::Preferences::ReadInt(ClockKey, 0);
    m_state = ClockState::Fresh(choice);
    for (auto& face : Faces)
        if (face)
            face->SetShown(m_state.IsOn());
}

void ChessClock::Restore(const ClockState& state)
{
    if (!m_board)
        m_board = duo::FindInScene<Board>();
    m_state = state;
    m_turn = m_board ? m_board->Turn : 0;
    m_since = duo::World::Current()->GameClock().GameTime;
    m_warned = {m_state.Left[0] < LowSeconds, m_state.Left[1] < LowSeconds};
    for (auto& face : Faces)
        if (face)
            face->SetShown(m_state.IsOn());
    if (m_state.IsOn() && m_board && !m_begun)
        Begin(*m_board);
    Refresh();
}

void ChessClock::Begin(Board& board)
{
    m_begun = true;
    m_turn = board.Turn;
    m_since = duo::World::Current()->GameClock().GameTime;
    // The lit face is the band's turn light from now on.
    for (size_t side = 0; side < 2; ++side) {
        TurnIndicator* light = Lights[side].Get();
        if (!light || !LitFaces[side])
            continue;
        if (light->Light && light->Light.Get() != LitFaces[side].Get())
            light->Light->SetShown(false);
        light->Light = LitFaces[side];
        light->Face = LitFaces[side]->Get<duo::Image>();
        light->Text = nullptr;
    }
}

void ChessClock::OnFrame() { Refresh(); }

const ClockState& ChessClock::StateNow()
{
    Refresh();
    return m_state;
}

bool ChessClock::ShouldCount(Board& board) const
{
    if (board.IsAddingSavedPieces || board.IsPromotionPending())
        return false;
    if (GameManager* manager = m_manager.Get()) {
        if (manager->IsGameOver())
            return false;
        if (manager->SavePanel && manager->SavePanel->IsShownLocally())
            return false;
    }
    return true;
}

void ChessClock::Refresh()
{
    if (!m_state.IsOn())
        return;
    if (!m_board)
        m_board = duo::FindInScene<Board>();
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();
    Board* board = m_board.Get();
    // A kept game being played back is not being played: its clock is put
    // back once it stands on the board.
    if (!board || board->IsAddingSavedPieces || board->IsReplayingMoves)
        return;
    if (!m_begun)
        Begin(*board);

    double now = duo::World::Current()->GameClock().GameTime;
    if (m_counting)
        m_state.LeftOf(m_side) -= now - m_since;
    m_since = now;

    GameManager* manager = m_manager.Get();
    while (board->Turn > m_turn) {
        PieceColor mover = static_cast<PieceColor>(m_turn % 2);
        ++m_turn;
        // A move made after the flag fell does not save the game.
        if (m_state.LeftOf(mover) <= 0 && manager && !manager->IsGameOver()) {
            m_state.LeftOf(mover) = 0;
            manager->TimeOut(mover);
            continue;
        }
        m_state.Moved(mover);
    }
    while (board->Turn < m_turn) {
        --m_turn;
        m_state.TakenBack();
    }

    m_side = static_cast<PieceColor>(board->Turn % 2);
    m_counting = ShouldCount(*board);
    if (m_counting && m_state.LeftOf(m_side) <= 0) {
        m_state.LeftOf(m_side) = 0;
        m_counting = false;
        if (manager)
            manager->TimeOut(m_side);
    }
    for (PieceColor side : {PieceColor::White, PieceColor::Black}) {
        bool low = m_state.LeftOf(side) < LowSeconds;
        bool& warned = m_warned[static_cast<size_t>(side)];
        if (low && !warned && m_counting && side == m_side && m_state.LeftOf(side) > 0)
            Cue(sounds::LowTime);
        warned = low;
    }
    Show();
    ScheduleTick();
}

void ChessClock::Show()
{
    for (size_t side = 0; side < 2; ++side) {
        duo::Label* label = T_Times[side].Get();
        if (!label)
            continue;
        double left = m_state.Left[side];
        std::string text = ClockState::Shown(left);
        if (label->Text != text)
            label->Text = text;
        bool lit = LitFaces[side] && LitFaces[side]->IsShownLocally();
        bool check = lit && Lights[side] && Lights[side]->ShowsCheck();
        duo::Color color = lit ? (check ? CheckTimeColor : LitTimeColor) : left < LowSeconds ? LowTimeColor : TimeColor;
        if (!(label->Color == color))
            label->Color = color;
    }
}

void ChessClock::ScheduleTick()
{
    if (!m_counting) {
        m_tickDue = -1;
        return;
    }
    // The next moment the face changes: when the time left passes below the
    // whole second (or tenth, under ten seconds) it shows; zero is one of them.
    double left = m_state.LeftOf(m_side);
    double step = left > LowSeconds ? 1.0 : 0.1;
    double shown = std::floor(left / step) * step;
    double wait = std::max(0.0, left - shown) + PastTheMoment;
    double now = duo::World::Current()->GameClock().GameTime;
    double due = now + wait;
    if (m_tickDue >= 0 && std::abs(due - m_tickDue) < 1e-6)
        return;
    m_tickDue = due;
    long tick = ++m_ticks;
    CallAfter(
        static_cast<float>(wait),
        [this, tick] {
            if (tick != m_ticks)
                return;
            m_tickDue = -1;
            Refresh();
        },
        "ChessClockTick");
}

}

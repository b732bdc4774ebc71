#include "Assets/Scripts/SoundCues.h"

#include <cstdlib>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/Piece.h"
#include "Platform/Device.h"
#include "Platform/World.h"

namespace duochess {

namespace {

int Count(const std::vector<int>& cells, int sign)
{
    int count = 0;
    for (int code : cells)
        count += code * sign > 0;
    return count;
}

bool InCheck(const std::vector<int>& cells, int side)
{
    int king = side == 0 ? 6 : -6;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == king)
            return BoardSnapshot::IsSquareInCheck(cells, side, static_cast<int>(i));
    return false;
}

}

const char* SoundCues::StepSound(const std::vector<int>& before, int turn_before, const std::vector<int>& after,
    int turn_after)
{
    if (before.size() != 64 || after.size() != 64)
        return nullptr;
    if (turn_after == turn_before - 1)
        return sounds::Move;
    int mover = turn_before % 2;
    int sign = mover == 0 ? 1 : -1;
    if (turn_after == turn_before && turn_before > 0) {
        // The promotion's choice: the pawn on the last row of the side that
        // has just moved becomes a piece.
        int promoter = (turn_before - 1) % 2;
        int s = promoter == 0 ? 1 : -1;
        for (int i = 0; i < 64; ++i)
            if (before[i] == s * 1 && after[i] * s > 1 && (i / 8 == 7 || i / 8 == 0))
                return sounds::Promotion;
        return nullptr;
    }
    if (turn_after != turn_before + 1)
        return nullptr;
    if (InCheck(after, 1 - mover))
        return sounds::Check;
    for (int i = 0; i < 64; ++i)
        if (before[i] == sign * 6 && after[i] == 0)
            for (int j = 0; j < 64; ++j)
                if (after[j] == sign * 6 && before[j] != sign * 6 && std::abs(i % 8 - j % 8) == 2 && i / 8 == j / 8)
                    return sounds::Castle;
    if (Count(after, -sign) < Count(before, -sign))
        return sounds::Capture;
    return sounds::Move;
}

void SoundCues::OnFrame()
{
    if (!m_board)
        m_board = duo::FindInScene<Board>();
    Board* board = m_board.Get();
    if (!board || board->IsAddingSavedPieces || board->SquareCount() != 64)
        return;
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();

    board->CopyCells(m_now);
    int turn = board->Turn;
    // A kept game played back onto the board is heard no more than it is
    // announced, up to the frame after the last of its moves.
    bool replaying = board->IsReplayingMoves;
    if (replaying || m_replaying) {
        m_replaying = replaying;
        m_started = true;
        m_cells = m_now;
        m_turn = turn;
        m_over = m_manager && m_manager->IsGameOver();
        return;
    }
    if (!m_started) {
        m_started = true;
        m_cells = m_now;
        m_turn = turn;
    }
    // The squares know a move the moment it is made, so its sound comes
    // with the press, not when the piece lands.
    if (turn != m_turn || m_now != m_cells) {
        const char* sound = StepSound(m_cells, m_turn, m_now, turn);
        bool forward = turn == m_turn + 1;
        m_cells = m_now;
        m_turn = turn;
        if (sound)
            Cue(sound);
        if (forward && SoundIsOn())
            duo::VibrateBriefly();
    }
    bool over = m_manager && m_manager->IsGameOver();
    if (over && !m_over)
        Cue(sounds::End);
    m_over = over;
}

}

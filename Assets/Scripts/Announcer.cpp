/*
 * Turns changes on the board into spoken sentences. Once the board is ready, each frame copies it,
 * brings the squares' spoken names up to date and gathers what is new into one announcement. A
 * settled position is first held in the m_wait fields and spoken later, when comparing it with the
 * last one spoken, in m_cells and m_turn, yields the move. The selection, the promotion panel and
 * the ending each have their own memory of what was said, so that a lasting state is not repeated
 * every frame.
 */
#include "Assets/Scripts/Announcer.h"

#include <algorithm>
#include <cstdlib>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/BoardSnapshot.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Notation.h"
#include "Assets/Scripts/Piece.h"
#include "Assets/Scripts/Pieces/King.h"
#include "Platform/Button.h"
#include "Platform/Device.h"
#include "Platform/Label.h"
#include "Platform/World.h"

namespace duochess {

namespace {

const char* KindWord(int code)
{
    static const char* Words[7] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};
    // The sign of a code is its colour and the size its kind, so -5 gives "queen"; 0 and anything
    // beyond 6 give an empty word.
    int kind = std::abs(code);
    return kind >= 1 && kind <= 6 ? Words[kind] : "";
}

const char* SideWord(int side) { return side == 0 ? "White" : "Black"; }

// How often the king of the side to move has looked at the board; -1 when
// there is no such king.
long WatchOfSideToMove(Board& board)
{
    for (int i = 0; i < board.SquareCount(); ++i)
        if (auto* king = dynamic_cast<King*>(board.PieceAt(i)); king && static_cast<int>(king->Color) == board.Turn % 2)
            return king->WatchSteps;
    return -1;
}

}

std::string Announcer::SquareWords(int square)
{
    if (square < 0 || square > 63)
        return "";
    return Notation::SquareName(square);
}

std::string Announcer::PieceWords(int code)
{
    if (code == 0)
        return "";
    return std::string(code > 0 ? "white " : "black ") + KindWord(code);
}

// Works from the two positions alone, by sorting the changed squares into those the mover left and
// those it reached.
std::string Announcer::MoveWords(const std::vector<int>& before, int turn_before, const std::vector<int>& after,
    int turn_after)
{
    if (before.size() != 64 || after.size() != 64 || turn_after != turn_before + 1)
        return "";
    int side = turn_before % 2;
    // Multiplying by the sign makes the mover's codes positive and the opponent's negative, so one
    // set of tests serves both colours.
    int sign = side == 0 ? 1 : -1;
    // The squares the mover's pieces left and reached: one of each, or two
    // of each for a castle (the king's and the rook's).
    std::vector<int> left, reached;
    for (int i = 0; i < 64; ++i) {
        if (before[i] == after[i])
            continue;
        if (before[i] * sign > 0 && after[i] == 0)
            left.push_back(i);
        // A captured piece's square lands here too, since the mover's piece now stands on it.
        if (after[i] * sign > 0)
            reached.push_back(i);
        else if (!(before[i] * sign > 0 && after[i] == 0))
            return ""; // the other side's pieces changed too: not one move
    }
    std::string mover = SideWord(side);
    if (left.size() == 2 && reached.size() == 2) {
        // Of the four pairings only the king's own two squares pass: code 6 on both and two
        // columns apart. A king going from column 4 to column 6 castles king side, one going to
        // column 2 queen side.
        for (int k : left)
            for (int q : reached)
                if (before[k] * sign == 6 && after[q] * sign == 6 && std::abs(k % 8 - q % 8) == 2)
                    return mover + (q % 8 == 6 ? " castles king side" : " castles queen side");
        return "";
    }
    if (left.size() != 1 || reached.size() != 1)
        return "";
    int from = left[0], to = reached[0];
    std::string words = mover + " " + KindWord(before[from]) + " " + SquareWords(from);
    // The captured piece can be read only from the position before; afterwards the mover stands
    // there.
    if (before[to] * sign < 0)
        words += " captures " + PieceWords(before[to]) + " on " + SquareWords(to);
    else
        words += " to " + SquareWords(to);
    // A different kind on arrival means a promotion: a pawn, 1, that arrives as 5 "becomes a
    // queen".
    if (std::abs(after[to]) != std::abs(before[from]))
        words += std::string(", becomes a ") + KindWord(after[to]);
    return words;
}

std::string Announcer::EndWords(GameManager& manager)
{
    // Marked here, whichever path asked for the words, so that OnFrame does not say the ending a
    // second time.
    m_endSaid = true;
    switch (manager.Ending()) {
    case GameEnding::Resignation: {
        PieceColor side = manager.Resigned();
        PieceColor winner = OtherColor(side);
        return std::string(ColorName(side)) + " resigns. " + ColorName(winner) + " wins!";
    }
    case GameEnding::Agreement:
        return "Draw agreed.";
    case GameEnding::Stalemate:
        return "Stalemate: a draw.";
    case GameEnding::TimeOut: {
        std::string words = std::string(ColorName(manager.TimedOut())) + "'s time is up. ";
        std::string result = manager.T_TimeOutResultText ? manager.T_TimeOutResultText->Text : "";
        // The result text gets a full stop unless it already ends in an exclamation mark; an empty
        // one is left out.
        return words + (result.empty() ? "" : result + (result.back() == '!' ? "" : "."));
    }
    case GameEnding::Checkmate:
    case GameEnding::None:
        break;
    }
    // Checkmate and an unnamed ending are told apart by the winner text: empty means a stalemate.
    std::string winner = manager.T_WinnerText ? manager.T_WinnerText->Text : "";
    return winner.empty() ? "Stalemate: a draw." : "Checkmate. " + winner;
}

std::string Announcer::PositionWords(const std::vector<int>& cells, int turn, GameManager* manager)
{
    std::string words;
    // Only a step of one turn is put into words as a move or a taking back. On the first position,
    // or after a larger jump, just the check and the side to move are said.
    if (m_started && turn == m_turn + 1) {
        std::string move = MoveWords(m_cells, m_turn, cells, turn);
        if (!move.empty())
            words = move + ". ";
    } else if (m_started && turn == m_turn - 1) {
        words = "Move taken back. ";
    }
    if (manager && manager->IsGameOver())
        return words + EndWords(*manager);
    int side = turn % 2;
    // The king to look for is 6 for White and -6 for Black, matching the side whose turn it is.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == (side == 0 ? 6 : -6) && BoardSnapshot::IsSquareInCheck(cells, side, static_cast<int>(i)))
            words += "Check. ";
    return words + SideWord(side) + " to move.";
}

std::string Announcer::SelectionWords(Board& board, int selected, const std::vector<int>& marked)
{
    Piece* piece = board.PieceAt(selected);
    if (!piece)
        return "";
    std::string words = std::string(SideWord(static_cast<int>(piece->Color))) + " " + KindWord(piece->Code()) + " " +
        SquareWords(selected);
    if (marked.empty())
        return words + " cannot move.";
    words += " can go to";
    for (size_t k = 0; k < marked.size(); ++k)
        words += (k == 0 ? " " : ", ") + SquareWords(marked[k]);
    return words + ".";
}

void Announcer::NameSquares(Board& board, const std::vector<int>& cells, int selected, const std::vector<int>& marked)
{
    // The names depend on these three values alone, so an unchanged frame stops here and builds no
    // strings. The starting value -2 for the selection matches neither a square nor the -1 for
    // none.
    if (cells == m_namedCells && selected == m_namedSelected && marked == m_namedMarked)
        return;
    m_namedCells = cells;
    m_namedSelected = selected;
    m_namedMarked = marked;
    for (int i = 0; i < board.SquareCount(); ++i) {
        duo::SceneObject* object = board.Squares[static_cast<size_t>(i)].Get();
        auto* button = object ? object->Get<duo::Button>() : nullptr;
        if (!button)
            continue;
        int code = cells[static_cast<size_t>(i)];
        std::string words = SquareWords(i);
        if (code != 0)
            words += ", " + PieceWords(code);
        if (i == selected)
            words += ", selected";
        // A marked square is a destination, so a piece standing on it is one that can be captured.
        if (std::find(marked.begin(), marked.end(), i) != marked.end())
            words += code != 0 ? ", can capture" : ", can move here";
        button->SpokenName = words;
    }
}

int Announcer::SelectedSquare(Board& board)
{
    if (!m_background)
        m_background = duo::FindByName("SelectedBkgr");
    // While a piece is selected the background hangs under its square. Only a parent lying
    // directly under the board's object counts as a square; its child index is the square number
    // because Board fills Squares in child order.
    duo::SceneObject* holder = m_background ? m_background->Parent() : nullptr;
    if (!holder || holder->Parent() != &board.Owner())
        return -1;
    return holder->ChildIndex();
}

void Announcer::OnFrame()
{
    if (!m_board)
        m_board = duo::FindInScene<Board>();
    Board* board = m_board.Get();
    // Moves played back on resumption are skipped here and leave no trace in the memory, so they
    // are not read out one by one. The count of 64 must hold because the loops below use fixed
    // indices.
    if (!board || board->IsAddingSavedPieces || board->IsReplayingMoves || board->SquareCount() != 64)
        return;
    if (!m_manager)
        m_manager = duo::FindInScene<GameManager>();
    GameManager* manager = m_manager.Get();

    // The board as it stands, read into the same buffers every frame.
    board->CopyCells(m_now);
    int turn = board->Turn;
    int selected = SelectedSquare(*board);
    m_marked.clear();
    if (selected >= 0)
        for (int i = 0; i < 64; ++i)
            if (duo::SceneObject* square = board->Squares[static_cast<size_t>(i)].Get(); square && square->FindChild("SelectedIcon"))
                m_marked.push_back(i);
    NameSquares(*board, m_now, selected, m_marked);

    std::string said;
    auto say = [&](const std::string& words) {
        if (!words.empty())
            said += (said.empty() ? "" : " ") + words;
    };

    // A new position is said once the king of the side to move has looked
    // at it, so that a mate is said with the move that gives it; or at once
    // when the board moves on before that.
    bool settled = board->IsSettled();
    // A waiting position is dealt with before a new one is taken up, so when the board has moved
    // on, the old position is spoken and the new one starts waiting in the same frame.
    if (m_waiting) {
        bool moved_on = !settled || m_now != m_waitCells || turn != m_waitTurn;
        long watched = settled ? WatchOfSideToMove(*board) : -1;
        // The king must have looked again since the wait began: with 7 noted then, 8 releases the
        // words. With no such king there is nothing to wait for.
        if (moved_on || watched < 0 || watched > m_waitWatch) {
            // The words must be made before m_cells and m_turn are overwritten, since they are
            // compared with those to find the move.
            say(PositionWords(m_waitCells, m_waitTurn, manager));
            m_started = true;
            m_cells = m_waitCells;
            m_turn = m_waitTurn;
            m_waiting = false;
            // Forgetting the spoken selection makes one that still stands be described again,
            // after the words for the new position.
            m_saidSelected = -1;
            m_saidMarked.clear();
        }
    }
    if (settled && !m_waiting && (!m_started || m_now != m_cells || turn != m_turn)) {
        m_waiting = true;
        m_waitCells = m_now;
        m_waitTurn = turn;
        m_waitWatch = WatchOfSideToMove(*board);
    }
    // Covers an ending that comes without a new position, such as a resignation or an agreed draw.
    // While a position waits, its own words will include the ending.
    if (manager && manager->IsGameOver() && !m_endSaid && m_started && !m_waiting)
        say(EndWords(*manager));

    bool panel = board->PawnEvolveHolder && board->PawnEvolveHolder->IsShown();
    // Said only on the frame the panel appears, not for as long as it stays open.
    if (panel && !m_panelShown)
        say("Promotion: choose a queen, rook, bishop or knight (Q, R, B or N).");
    m_panelShown = panel;

    if (selected != m_saidSelected || m_marked != m_saidMarked) {
        // Letting go of a selection is remembered too, though nothing is said, so that picking the
        // same piece again is announced anew.
        m_saidSelected = selected;
        m_saidMarked = m_marked;
        if (selected >= 0)
            say(SelectionWords(*board, selected, m_marked));
    }
    if (!said.empty())
        duo::Announce(said);
}

}

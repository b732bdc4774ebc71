/*
 * Keeps a list of moves made since the start position and turns each into notation in two steps.
 * NoteMove records what can only be read before the board changes, and WriteSettled adds
 * promotion, check and mate once the board has settled. OnFrame and the methods that report on the
 * moves first go through Sync, which cuts the list to the turn counter, so a move taken back needs
 * no call of its own. Pgn joins the written moves with the result from the game manager.
 */
#include "Assets/Scripts/ScoreSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Assets/Scripts/Board.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Pieces/PieceKinds.h"
#include "Platform/World.h"

namespace duochess {

namespace {

// Squares count from 0 in rows of eight, so side 0 has its last row at 56 to 63 and the other side
// at 0 to 7.
bool OnLastRow(int square, int mover) { return mover == 0 ? square / 8 == 7 : square / 8 == 0; }

}

void ScoreSheet::OnCreate()
{
    m_opened = duo::LocalTimeNow();
    m_board = duo::FindInScene<Board>();
    StartRoutine(WaitForStart());
}

duo::Routine ScoreSheet::WaitForStart()
{
    // Sync counts plies from this position's turn, so it must not be taken while saved pieces are
    // still being added.
    co_await duo::WaitFor([this] { return m_board && !m_board->IsAddingSavedPieces; });
    m_start = m_board->CurrentPosition();
    m_started = true;
}

void ScoreSheet::OnFrame()
{
    Sync();
    WriteSettled();
}

void ScoreSheet::Sync()
{
    if (!m_started || !m_board)
        return;
    // With a start at turn 10 and the counter at 13, three entries may stay; going back to 12 cuts
    // them to two. A turn below the start counts as no plies.
    size_t plies = static_cast<size_t>(std::max(0, m_board->Turn - m_start.Turn));
    if (m_entries.size() <= plies)
        return;
    m_entries.resize(plies);
    // The castle that raised this flag may be among the moves just dropped.
    m_rookOfCastleNext = false;
    ++m_revision;
}

void ScoreSheet::NoteMove(Piece& piece, int from, int to, Piece* taken)
{
    if (!m_started || !m_board)
        return;
    int mover = static_cast<int>(piece.Color);
    // A castle moves the king and then the rook; the rook's half is part of
    // the king's move.
    if (m_rookOfCastleNext) {
        m_rookOfCastleNext = false;
        // The flag alone is not enough: the rook must be of the side whose castle is the last
        // entry, otherwise its move is noted as one of its own.
        if (piece.Type == PieceType::Rook && !m_entries.empty() && m_entries.back().Mover == mover &&
            m_entries.back().Move.Castle != 0)
            return;
    }
    Sync();
    // The position a move is made from is settled, so the move before it can
    // be written now if it has not been yet.
    WriteSettled();

    Entry entry;
    entry.Mover = mover;
    Notation& move = entry.Move;
    move.Kind = piece.Type;
    move.From = from;
    move.To = to;
    move.Capture = taken != nullptr;
    // A king going two columns along its row is castling: from 4 to 6 gives 1, from 4 to 2 gives
    // -1.
    if (piece.Type == PieceType::King && from / 8 == to / 8 && std::abs(to - from) == 2) {
        move.Castle = to > from ? 1 : -1;
        m_rookOfCastleNext = true;
    } else if (piece.Type != PieceType::Pawn && piece.Type != PieceType::King) {
        // The other pieces of the kind that the game would let go to the same
        // square, asked as a press asks them.
        for (int i = 0; i < m_board->SquareCount(); ++i) {
            Piece* other = m_board->PieceAt(i);
            if (!other || other == &piece || other->Type != piece.Type || other->Color != piece.Color || !other->IsSetUp)
                continue;
            // For a rook going from 7 to 3 while another of its colour also offers 3, that other
            // rook's Position joins the rivals.
            std::vector<int> reach = WithKind(*other, std::vector<int> {}, [](auto& kind) { return kind.Candidates(); });
            if (std::find(reach.begin(), reach.end(), to) != reach.end())
                move.Rivals.push_back(other->Position);
        }
    }
    m_entries.push_back(std::move(entry));
    ++m_revision;
}

void ScoreSheet::WriteSettled()
{
    if (m_entries.empty() || m_entries.back().Written || !m_board || !m_board->IsSettled())
        return;
    Entry& entry = m_entries.back();
    Notation& move = entry.Move;
    // The entry was noted while the piece was still a pawn, so the choice is read from what now
    // stands on the target square.
    if (move.Kind == PieceType::Pawn && OnLastRow(move.To, entry.Mover))
        if (Piece* promoted = m_board->PieceAt(move.To); promoted && promoted->Type != PieceType::Pawn)
            move.Promotion = promoted->Type;
    for (int i = 0; i < m_board->SquareCount(); ++i)
        if (auto* king = dynamic_cast<King*>(m_board->PieceAt(i)); king && static_cast<int>(king->Color) != entry.Mover) {
            move.Check = king->IsInCheck();
            // Mate is asked only of a king in check, so a side that merely has no moves is not
            // marked as mated.
            move.Mate = move.Check && king->IsCheckMated();
            break;
        }
    entry.San = move.San();
    entry.Written = true;
    // IsJudged measures from this count: if it is 40 here, the position counts as judged from 42
    // on.
    m_looksAtWrite = WatchLooks();
    ++m_revision;
}

long ScoreSheet::WatchLooks() const
{
    long looks = 0;
    if (m_board)
        for (int i = 0; i < m_board->SquareCount(); ++i)
            if (auto* king = dynamic_cast<King*>(m_board->PieceAt(i)))
                looks += king->WatchSteps;
    return looks;
}

bool ScoreSheet::IsJudged()
{
    // Each king's watch looks at every fixed step; both have looked once the
    // count has gone up by two.
    return IsComplete() && (m_entries.empty() || WatchLooks() >= m_looksAtWrite + 2);
}

std::vector<std::string> ScoreSheet::SanMoves()
{
    Sync();
    WriteSettled();
    std::vector<std::string> moves;
    moves.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        if (entry.Written)
            moves.push_back(entry.San);
    return moves;
}

bool ScoreSheet::IsComplete()
{
    Sync();
    WriteSettled();
    return m_entries.empty() || m_entries.back().Written;
}

// Syncing before the read makes a move taken back show in the number at once, not only after the
// next frame.
long ScoreSheet::Revision()
{
    Sync();
    WriteSettled();
    return m_revision;
}

// Works at any time: before the start is known, or without a manager, the fields concerned keep
// their defaults, and a move not yet written is left out.
PgnText ScoreSheet::Pgn()
{
    PgnText pgn;
    pgn.Date = PgnText::DateTag(m_opened.Year, m_opened.Month, m_opened.Day);
    if (m_started)
        pgn.Start = m_start;
    pgn.Moves = SanMoves();
    if (auto* manager = duo::FindInScene<GameManager>()) {
        pgn.Result = GameManager::ResultText(manager->Result());
        if (manager->Ending() == GameEnding::Resignation)
            pgn.Closing = std::string(ColorName(manager->Resigned())) + " resigns.";
        else if (manager->Ending() == GameEnding::Agreement)
            pgn.Closing = "Draw agreed.";
        else if (manager->Ending() == GameEnding::TimeOut)
            pgn.Closing = std::string(ColorName(manager->TimedOut())) +
                (manager->Result() == GameResult::Draw ? "'s time is up; the other side has only the king."
                                                       : " lost on time.");
    }
    return pgn;
}

std::string ScoreSheet::FileName(const duo::CalendarTime& when)
{
    char name[64];
    // Clamping holds each number to its padded width, so the name always comes to 28 characters
    // and fits the buffer.
    std::snprintf(name, sizeof name, "duochess-%04d-%02d-%02d-%02d%02d.pgn", std::clamp(when.Year, 0, 9999),
        std::clamp(when.Month, 0, 99), std::clamp(when.Day, 0, 99), std::clamp(when.Hour, 0, 99),
        std::clamp(when.Minute, 0, 99));
    return name;
}

duo::ExportOutcome ScoreSheet::ExportGame()
{
    duo::ExportedFile file;
    // The name takes the time of export, while the date inside the PGN is that of the sheet's
    // creation.
    file.FileName = FileName(duo::LocalTimeNow());
    file.MediaType = "application/x-chess-pgn";
    file.Title = "Duo Chess game";
    file.Text = Pgn().Text();
    return duo::ExportFile(file);
}

}

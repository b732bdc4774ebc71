// The moves of the game as players write them down: each forward move in
// standard algebraic notation as it is made, taken back with it, from the
// game's own position and the moves its pieces offer; and the game as a
// PGN text, for the player to keep.
#pragma once

#include <string>
#include <vector>

#include "Assets/Scripts/Notation.h"
#include "Assets/Scripts/PgnText.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Platform/Calendar.h"
#include "Platform/Component.h"
#include "Platform/Device.h"
#include "Platform/Ref.h"
#include "Platform/Routine.h"

namespace duochess {

class Board;
class Piece;

class ScoreSheet : public duo::Component {
public:
    DUO_COMPONENT(ScoreSheet)

    void OnCreate() override;
    void OnFrame() override;

    // Called by a piece as it moves forward, before anything on the board has
    // changed: what it takes, and which other pieces could have gone there,
    // are read from the position the move leaves.
    void NoteMove(Piece& piece, int from, int to, Piece* taken);

    // The moves so far. A move is written once the position it reaches has
    // settled (its piece has landed, a pawn's promotion has been chosen),
    // since only then are check and mate known; until then it is left out.
    std::vector<std::string> SanMoves();
    // Whether every move made has been written.
    bool IsComplete();
    // Whether, besides, the kings' watch has looked at the position the last
    // move reached, so that a checkmate or stalemate it ended has its result.
    bool IsJudged();
    // The position the game began from, once the board has it.
    const PositionRecord& StartPosition() const { return m_start; }
    // Changes whenever a move is written or taken back.
    long Revision();

    // The game so far, or as it ended, as a PGN text.
    PgnText Pgn();
    // Hands the PGN to the player as a file, as the device does it.
    duo::ExportOutcome ExportGame();
    // The file's name: the game's name and the date and time of the export.
    static std::string FileName(const duo::CalendarTime& when);

private:
    struct Entry {
        Notation Move;
        int Mover = 0;
        bool Written = false;
        std::string San;
    };

    duo::Routine WaitForStart();
    // How many times the kings' watches have looked at the board, together.
    long WatchLooks() const;
    // Drops the moves that have been taken back: the sheet holds one move for
    // every ply the turn counter has gone since the start.
    void Sync();
    // Writes the last move once its position has settled.
    void WriteSettled();

    duo::Ref<duochess::Board> m_board;
    std::vector<Entry> m_entries;
    PositionRecord m_start;
    bool m_started = false;
    bool m_rookOfCastleNext = false;
    long m_revision = 0;
    long m_looksAtWrite = 0;
    duo::CalendarTime m_opened;
};

}

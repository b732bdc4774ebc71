// The PGN text of a game: its tags, the position it began from, its moves
// numbered and wrapped, its result.
#include <sstream>

#include <gtest/gtest.h>

#include "Assets/Scripts/PgnText.h"
#include "ReferenceChess.h"

using duochess::PgnText;
using reference::Position;

namespace {
// The position passes through its text form, and the result is dereferenced unchecked, so a new
// case must be a position that ReadPosition accepts.
duochess::PositionRecord Record(const Position& position)
{
    return *duochess::PositionRecord::ReadPosition(position.Text());
}
}

TEST(PgnText, ANewGameCarriesTheSevenTagsTheMovesAndTheResult)
{
    PgnText pgn;
    pgn.Date = "2025.03.09";
    // Seven plies end on White's move, so the fourth number is followed by one move and then the
    // result.
    pgn.Moves = {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"};
    pgn.Result = "1-0";
    // Only the date, the moves and the result were set, so the other tag values are the defaults
    // of a new PgnText.
    EXPECT_EQ(pgn.Text(), "[Event \"Duo Chess\"]\n[Site \"?\"]\n[Date \"2025.03.09\"]\n[Round \"-\"]\n"
                          "[White \"White\"]\n[Black \"Black\"]\n[Result \"1-0\"]\n\n"
                          "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n");
}

TEST(PgnText, AGameInProgressHasNoResultYet)
{
    PgnText pgn;
    EXPECT_NE(pgn.Text().find("[Result \"*\"]"), std::string::npos);
    // With no moves and no closing remark, the move section is the unfinished-game mark alone,
    // after the blank line that ends the tags.
    EXPECT_EQ(pgn.Text().substr(pgn.Text().size() - 3), "\n*\n");
}

struct FenCase {
    const char* Pieces;
    // Counts plies from zero: an even turn is White's, and the full-move number is Turn / 2 + 1,
    // so turn 7 gives "b" and 4.
    int Turn;
    const char* Fen;
};

class Fen : public testing::TestWithParam<FenCase> { };

TEST_P(Fen, WritesThePositionWithTheCastlingTheGameAllows)
{
    const FenCase& c = GetParam();
    EXPECT_EQ(PgnText::Fen(Record(Position::FromPieces(c.Pieces, c.Turn))), c.Fen);
}

// The expected castling letters follow from where kings and rooks stand. A king on d1 or e2 loses
// both of its letters, and a corner holding a bishop or a knight gives none, even with the king at
// home.
INSTANTIATE_TEST_SUITE_P(Positions, Fen, testing::Values(
    FenCase {"Ke1 Rh1 ke8", 7, "4k3/8/8/8/8/8/8/4K2R b K - 0 4"},
    FenCase {"Ke1 Ra1 Rh1 ke8 ra8 rh8", 0, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
    FenCase {"Kd1 Ra1 Rh1 ke8 ra8", 2, "r3k3/8/8/8/8/8/8/R2K3R w q - 0 2"},
    FenCase {"Ke2 Rh1 ke8 bh8", 1, "4k2b/8/8/8/8/8/4K3/7R b - - 0 1"},
    FenCase {"Ke1 Nh1 ke8 Pa2 pa7 Qd4", 12, "4k3/p7/8/8/3Q4/8/P7/4K2N w - - 0 7"}));

TEST(PgnText, AGameOpenedOnAPositionSaysSoAndNumbersItsMovesFromItsTurn)
{
    PgnText pgn;
    pgn.Start = Record(Position::FromPieces("Ke1 Rh1 ke8 pe7", 7));
    pgn.Moves = {"e5", "O-O", "e4"};
    std::string text = pgn.Text();
    EXPECT_NE(text.find("[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"4k3/4p3/8/8/8/8/8/4K2R b K - 0 4\"]\n\n"),
        std::string::npos) << text;
    // Turn 7 belongs to Black in move 7 / 2 + 1 = 4, so the text opens with three dots, and
    // White's reply takes number 5.
    EXPECT_NE(text.find("\n4... e5 5. O-O e4 *\n"), std::string::npos) << text;
}

TEST(PgnText, TheInitialPositionNeedsNoSetUp)
{
    PgnText pgn;
    pgn.Start = Record(Position::Initial());
    // The set-up tags are left out only when both the cells and the turn match the start of a
    // normal game; changing the turn alone brings them back.
    EXPECT_EQ(pgn.Text().find("SetUp"), std::string::npos);
    // Black to move on it is a position of its own.
    pgn.Start.Turn = 1;
    EXPECT_NE(pgn.Text().find("[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]"), std::string::npos);
}

TEST(PgnText, LongGamesWrapWithEachNumberBesideItsMove)
{
    PgnText pgn;
    // The moves are plain text here and need not be playable. Thirty pairs with the closing remark
    // and the result come to 431 characters, which needs at least six lines of 79.
    for (int i = 0; i < 60; ++i)
        pgn.Moves.push_back(i % 2 ? "Nf6" : "Nxf3+");
    pgn.Closing = "White resigns.";
    pgn.Result = "0-1";
    std::istringstream lines(pgn.Text());
    std::string line;
    std::string moves;
    bool in_moves = false;
    while (std::getline(lines, line)) {
        // The first empty line ends the tags, and only what follows it is measured.
        if (line.empty()) {
            in_moves = true;
            continue;
        }
        if (!in_moves)
            continue;
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_NE(line.back(), '.') << "a number is cut from its move: " << line;
        // Lines are rejoined with one space, so the checks below do not depend on where the breaks
        // fall.
        moves += (moves.empty() ? "" : " ") + line;
    }
    std::string first = "1. Nxf3+ Nf6 2. Nxf3+ ";
    std::string last = "30. Nxf3+ Nf6 {White resigns.} 0-1";
    // Keeps the subtraction below from wrapping around when the text is too short, and keeps the
    // two compared ends from overlapping.
    ASSERT_GT(moves.size(), first.size() + last.size());
    EXPECT_EQ(moves.substr(0, first.size()), first);
    EXPECT_EQ(moves.substr(moves.size() - last.size()), last);
}

TEST(PgnText, TagValuesAndCommentsCannotBreakTheirQuotesOrBraces)
{
    PgnText pgn;
    pgn.Event = "A \"quoted\" \\ game";
    pgn.Closing = "a {brace} inside";
    std::string text = pgn.Text();
    // A quote and a backslash inside a tag value each get a backslash before them.
    EXPECT_NE(text.find("[Event \"A \\\"quoted\\\" \\\\ game\"]"), std::string::npos) << text;
    // A PGN brace comment ends at the first closing brace and has no escape for it, so that brace
    // becomes a parenthesis while the opening one may stay.
    EXPECT_NE(text.find("{a {brace) inside}"), std::string::npos) << text;
}

TEST(PgnText, DatesWriteUnknownPartsAsQuestionMarks)
{
    EXPECT_EQ(PgnText::DateTag(2025, 1, 31), "2025.01.31");
    // Year zero is still written as four digits, but a month or day of zero counts as unknown.
    EXPECT_EQ(PgnText::DateTag(0, 0, 0), "0000.??.??");
    // Each part is judged by itself: a negative year, a month above 12 and a day above 31 are all
    // replaced.
    EXPECT_EQ(PgnText::DateTag(-1, 13, 32), "????.??.??");
}

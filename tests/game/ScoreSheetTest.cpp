// The moves written down as players write them: standard algebraic notation
// from the game's own position and moves, written once the move has settled
// and taken back with it. Each case is played through the runner on a
// position of its own and read from the dump's san line.
#include <gtest/gtest.h>

#include "Assets/Scripts/Notation.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

// Moves holds from-to names separated by spaces, with a fifth letter for the chosen promotion. San
// is the whole expected line, so it checks the number and order of the moves as well as their
// spelling.
struct SanCase {
    const char* What;
    const char* Pieces;
    int Turn;
    const char* Moves;
    const char* San;
};

// Names the case in the test's name and its messages.
void PrintTo(const SanCase& c, std::ostream* out) { *out << c.What; }

// Several cases turn on which rival can reach the target. For "Qh4e1" the queen on e4 shares the
// rank and the one on h1 the file, so neither alone tells h4 apart. The rook on h6 cannot reach a5
// but the one on h5 can, which changes "Ra5" to "Raa5". The knight on c3 is pinned to a1 by the
// bishop on e5, so it is no rival for d5.
const SanCase SanCases[] = {
    {"pawn step and double step", "Ke1 ke8 Pe2 pd7", 0, "e2e3 d7d5", "e3 d5"},
    {"pawn capture names its file", "Ke1 ke8 Pe4 pd5", 0, "e4d5", "exd5"},
    {"two pawns able to take on the same square", "Ke1 ke8 Pc4 Pe4 pd5", 0, "c4d5", "cxd5"},
    {"knights told apart by file", "Kh1 kh8 Nb1 Nf1", 0, "b1d2", "Nbd2"},
    {"a capture with the file", "Kh1 kh8 Nb1 Nf1 pd2", 0, "f1d2", "Nfxd2"},
    {"rooks told apart by rank", "Kh1 kh8 Ra1 Ra5", 0, "a1a3", "R1a3"},
    {"queens told apart by file and rank", "Ka6 kb8 Qh4 Qe4 Qh1", 0, "h4e1", "Qh4e1"},
    {"a rival that could not go there", "Kh1 kd8 Ra1 Rh6", 0, "a1a5", "Ra5"},
    {"a rival that could", "Kh1 kd8 Ra1 Rh5", 0, "a1a5", "Raa5"},
    {"a pinned rival needs no telling apart", "Ka1 kh8 Nc3 Ne3 be5", 0, "e3d5", "Nd5"},
    {"check", "Ke1 kh8 Ra1", 0, "a1a8", "Ra8+"},
    {"mate on the back row", "Kg1 kh8 pg7 ph7 Ra1", 0, "a1a8", "Ra8#"},
    {"castle on the king's side", "Ke1 Rh1 ke8", 0, "e1g1", "O-O"},
    {"castle on the queen's side that gives check", "Ke1 Ra1 kd8", 0, "e1c1", "O-O-O+"},
    {"Black castles too", "Ke1 ke8 ra8 rh8", 1, "e8c8", "O-O-O"},
    {"promotion to a queen", "Ke1 kh7 Pa7", 0, "a7a8q", "a8=Q"},
    {"promotion to a knight with a capture and check", "Ke1 kh7 Pe7 rf8", 0, "e7f8n", "exf8=N+"},
    {"under-promotion to a rook", "Kh1 ka1 Pd7", 0, "d7d8r", "d8=R"},
    {"Black promotes to a bishop", "Ka8 ke8 pb2", 1, "b2b1b", "b1=B"},
    {"a king's own step", "Ke1 ke8 Pa2", 0, "e1f2", "Kf2"},
    {"Black to move first", "Ke1 ke8 ra8", 1, "a8a1", "Ra1+"},
    {"mate by a promotion", "Kf7 kh7 Pg7 ph6", 0, "g7g8q", "g8=Q#"},
};

// Empty on purpose: it only hands one SanCase to each run of the test below.
class Notation : public testing::TestWithParam<SanCase> { };

TEST_P(Notation, WritesTheMoveAsPlayersDo)
{
    const SanCase& c = GetParam();
    ChessGame game(Position::FromPieces(c.Pieces, c.Turn));
    game.Play(c.Moves);
    EXPECT_EQ(game.Dump()["san"], c.San) << c.What;
}

// Makes one test for each entry, so a failing case does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(Moves, Notation, testing::ValuesIn(SanCases));

}

TEST(ScoreSheet, AMoveTakenBackLeavesTheSheetAndACastleCountsOnce)
{
    ChessGame game(Position::FromPieces("Ke1 Rh1 ke8 pa7 Pa2", 0));
    game.Play("e1g1 a7a6");
    EXPECT_EQ(game.Dump()["san"], "O-O a6");
    // The first undo takes back a6 alone and the second the whole castle, though that moved two
    // pieces.
    game.Undo();
    EXPECT_EQ(game.Dump()["san"], "O-O");
    game.Undo();
    EXPECT_EQ(game.Dump()["san"], "");
    // Castling again after the undos needs the king and the rook to count as unmoved once more, so
    // this checks more than the text of the sheet.
    game.Play("a2a3 a7a5 e1g1");
    EXPECT_EQ(game.Dump()["san"], "a3 a5 O-O");
}

TEST(ScoreSheet, APromotionIsWrittenOnceItsPieceIsChosenAndTakenBackWithIt)
{
    ChessGame game(Position::FromPieces("Ke1 kh7 Pb7 ra8", 0));
    // Without a fifth letter no piece is chosen, which leaves the promotion open for the button
    // pressed below.
    game.Play("b7a8");
    // The panel waits for the choice; the move is not written yet.
    EXPECT_EQ(game.Dump()["san"], "");
    game.Press("Rook0");
    game.Wait(0.1);
    EXPECT_EQ(game.Dump()["san"], "bxa8=R");
    game.Undo();
    game.Wait(0.6);
    EXPECT_EQ(game.Dump()["san"], "");
    // The same pawn now promotes by a plain step, which is possible only if the undo put it back
    // on b7 as a pawn.
    game.Play("b7b8q");
    EXPECT_EQ(game.Dump()["san"], "b8=Q");
}

TEST(ScoreSheet, AMoveInFlightIsWrittenWhenItLands)
{
    ChessGame game;
    auto* sheet = game.world.FindInScene<duochess::ScoreSheet>();
    // Selects and presses by hand, with no frame after the second press, so the sheet is read
    // while the pawn is still on its way.
    game.Select("e2");
    game.Frames(1);
    game.SquareObject("e4").Get<duo::Button>()->Press();
    EXPECT_FALSE(sheet->IsComplete());
    EXPECT_TRUE(sheet->SanMoves().empty());
    // Longer than a move's animation, so the pawn has landed by the next check.
    game.Wait(0.3);
    EXPECT_TRUE(sheet->IsComplete());
    EXPECT_EQ(sheet->SanMoves(), std::vector<std::string> {"e4"});
}

TEST(ScoreSheet, AGameOpenedFromARecordStartsFromItsPosition)
{
    // Turn 7 is odd, so Black begins, and 7 / 2 + 1 gives move number 4. That is the "b" and the
    // final 4 of the FEN below, and the reason the move text opens with "4..." before White's move
    // 5.
    Position start = Position::FromPieces("Ke1 Rh1 Ra1 ke8 pe7", 7);
    ChessGame game(start);
    auto* sheet = game.world.FindInScene<duochess::ScoreSheet>();
    EXPECT_EQ(sheet->StartPosition().PositionText(), start.Text());
    game.Play("e7e5 e1c1");
    EXPECT_EQ(game.Dump()["san"], "e5 O-O-O");
    std::string pgn = sheet->Pgn().Text();
    // The tags and the FEN are matched as one piece of text, so their order and line breaks count
    // too. "KQ" appears without Black's letters because Black has no rooks here.
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"4k3/4p3/8/8/8/8/8/R3K2R b KQ - 0 4\"]\n"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("\n4... e5 5. O-O-O *\n"), std::string::npos) << pgn;
}

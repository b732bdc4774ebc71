// The check marker and the watch for checkmate and stalemate, with the end
// screens it starts.
#include <gtest/gtest.h>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Pieces/King.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

namespace {
duochess::GameManager& Manager(ChessGame& game) { return *game.world.FindInScene<duochess::GameManager>(); }
}

TEST(Watch, TheCheckMarkerLiesUnderTheKingInCheck)
{
    ChessGame game(Position::FromPieces("Ke1 Ra7 kh8 rb2", 0));
    EXPECT_EQ(game.Dump()["check"], "none");
    game.Play("a7a8");
    EXPECT_EQ(game.Dump()["check"], "Black");
    auto* glow = game.world.FindByName("Checked1");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Parent(), &game.SquareObject("h8"));
    EXPECT_EQ(glow->ChildIndex(), 0);
    game.Play("b2b8");
    EXPECT_EQ(game.Dump()["check"], "none");
    EXPECT_EQ(game.world.FindByName("Checked1"), nullptr);
}

TEST(Watch, CheckmateShowsTheWinnerAfterTwoAndAHalfSeconds)
{
    ChessGame game;
    game.Play("f2f3 e7e5 g2g4");
    int vibrations = game.world.Vibrations();
    game.Play("d8h4");
    game.Frames(2);
    auto& manager = Manager(game);
    EXPECT_TRUE(manager.IsGameOver());
    EXPECT_EQ(manager.T_WinnerText->Text, "Black wins!");
    EXPECT_EQ(game.world.Vibrations(), vibrations + 1);
    EXPECT_EQ(game.Dump()["end"], "none");
    game.Wait(0.5);
    EXPECT_EQ(game.world.Vibrations(), vibrations + 2);
    game.Wait(2.1);
    auto dump = game.Dump();
    EXPECT_EQ(dump["end"], "Black wins!");
    EXPECT_FALSE(manager.StaleMateScreen->IsShownLocally());
    EXPECT_EQ(dump["moves"], "");
    // The game is over: undo is refused and the board takes no presses.
    game.Undo();
    EXPECT_EQ(game.Dump()["history"], "4");
    // Both ways up.
    auto* mirrored = manager.EndScreen->FindChild("BlackCard/MirroredText")->Get<duo::Label>();
    EXPECT_EQ(mirrored->Text, "Black wins!");
}

TEST(Watch, WhiteMatesToo)
{
    ChessGame game(Position::FromPieces("Kg1 Ra1 Rb7 kh8", 0));
    game.Play("a1a8");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}

TEST(Watch, StalemateShowsOnlyTheStalemateScreen)
{
    ChessGame game(Position::FromPieces("Kf7 Qg5 kh8", 0));
    game.Play("g5g6");
    game.Wait(3);
    auto& manager = Manager(game);
    EXPECT_EQ(game.Dump()["end"], "stalemate");
    EXPECT_FALSE(manager.EndScreen->IsShownLocally());
}

TEST(Watch, ASideWithOnlyCapturesLeftIsNotStalemated)
{
    // Black's only move is the king's capture on a7.
    ChessGame game(Position::FromPieces("ka8 Pa7 Kc7 Rb1", 1));
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "none");
    EXPECT_EQ(game.Moves(), std::vector<std::string> {"a8a7"});
}

TEST(Watch, TheSideNotToMoveIsNeverJudged)
{
    // Black would have no move, but White is to move.
    ChessGame game(Position::FromPieces("kh8 Qf7 Kf6", 0));
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "none");
    EXPECT_FALSE(Manager(game).IsGameOver());
    game.Play("f7g7");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}

TEST(Watch, APromotedPieceCanParryACheck)
{
    // White promotes to a rook; Black's queen then checks along row 1, and
    // only the new rook can block: not mate.
    ChessGame game(Position::FromPieces("Kh1 Ph2 Pg2 Pb7 qa2 kd6", 0));
    game.Play("b7b8r a2a1");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "none");
    EXPECT_EQ(game.Moves(), std::vector<std::string> {"b8b1"});
}

TEST(Watch, ACapturedPieceCannotParryACheck)
{
    // The rook takes the knight on e8 and mates; the knight, gone from the
    // board, cannot answer from e8 as though it were still there.
    ChessGame game(Position::FromPieces("Kg1 Re1 ne8 kh8 pf7 pg7 ph7", 0));
    game.Play("e1e8");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}

TEST(Watch, APromotionThatMatesEndsTheGame)
{
    // The new queen mates; the side is judged once the choice is made, not on
    // the pawn waiting on h8.
    ChessGame game(Position::FromPieces("Ke1 Ph7 ka8 pa7 pb7", 0));
    game.Play("h7h8q");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}

TEST(Watch, AnUnmovedPawnOffItsHomeRowCannotStepTwiceOutOfMate)
{
    // The bishop's check along the long diagonal could be blocked on c3 by a
    // two-square step from c5, which the pawn may not make: mate.
    Position position = Position::FromPieces("Ke1 Ba1 Rg1 Ra7 kh8 pc5", 1);
    ASSERT_TRUE(reference::LegalMoves(position).empty());
    ChessGame game(position);
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
}

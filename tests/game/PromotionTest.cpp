// Promotion: the panel, the four choices for both colours, the note in the
// history, and a board that waits for the choice.
#include <gtest/gtest.h>

#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using duochess::PieceType;
using reference::Position;

TEST(Promotion, OpensTheMoversHalfOfThePanel)
{
    ChessGame game(Position::FromPieces("Ke1 Pa7 kh8 pb2", 0));
    auto* pawn = dynamic_cast<duochess::Pawn*>(game.At("a7"));
    game.Play("a7a8");
    auto* panel = game.board().PawnEvolveHolder.Get();
    ASSERT_TRUE(panel->IsShownLocally());
    EXPECT_TRUE(panel->Child(0)->IsShownLocally());
    EXPECT_FALSE(panel->Child(1)->IsShownLocally());
    EXPECT_EQ(pawn->a, 1);
    EXPECT_EQ(duo::Log::Count("Pawn reached end, evolving"), 1);
    EXPECT_EQ(game.Dump()["panel"], "White");
    // The board waits for the choice: nothing can be pressed, undone or saved.
    EXPECT_TRUE(game.Moves().empty());
    game.Press("UndoButton");
    EXPECT_EQ(game.board().MoveList->Count(), 1);
    game.Press("SaveButton");
    EXPECT_FALSE(game.world.FindByName("SavePanel"));
    EXPECT_EQ(game.Dump()["side"], "Black");

    game.Press("Queen0");
    EXPECT_FALSE(panel->IsShownLocally());
    EXPECT_EQ(duo::Log::Count("EVOLVING PAWN"), 1);
    EXPECT_EQ(pawn->Owner().Parent(), game.Canvas());
    EXPECT_EQ(pawn->Owner().ChildIndex(), 0);
    EXPECT_EQ(game.board().MoveList->PawnPromotionMoves, std::vector<int> {1});
    EXPECT_EQ(game.Dump()["panel"], "none");
    EXPECT_EQ(game.Record(), Position::FromPieces("Ke1 Qa8 kh8 pb2", 1).Text());
    game.Frames(10);
    EXPECT_EQ(pawn->a, 1);
    EXPECT_FALSE(panel->IsShownLocally());
}

TEST(Promotion, EveryChoiceForBothColoursAndUndoGivesThePawnBack)
{
    const char* kinds = "nbrq";
    for (int k = 0; k < 4; ++k) {
        for (int color = 0; color < 2; ++color) {
            Position start = Position::FromPieces(color == 0 ? "Ke1 Pg7 nh8 ka5 pb2" : "Kc4 Pg7 ka8 pb2 Na1", color);
            ChessGame game(start);
            std::string move = color == 0 ? "g7h8" : "b2a1";
            move += kinds[k];
            game.Play(move);
            int to = reference::ParseSquare(move.substr(2, 2));
            ASSERT_NE(game.board().PieceAt(to), nullptr) << move;
            EXPECT_EQ(static_cast<int>(game.board().PieceAt(to)->Type), k + 2) << move;
            EXPECT_EQ(static_cast<int>(game.board().PieceAt(to)->Color), color) << move;
            EXPECT_EQ(game.Dump()["trays"], color == 0 ? "| n" : "N |") << move;
            // Taking it back brings the pawn and the piece it took back.
            game.Undo(color == 0 ? "UndoButtonBlack" : "UndoButton");
            EXPECT_EQ(game.Record(), start.Text()) << move;
            EXPECT_EQ(game.Dump()["trays"], "|") << move;
            EXPECT_TRUE(game.board().MoveList->PawnPromotionMoves.empty());
            // The pawn can promote again once it is back.
            game.Wait(0.5);
            game.Play(move);
            EXPECT_EQ(static_cast<int>(game.board().PieceAt(to)->Type), k + 2) << move;
        }
    }
}

// No pawn can stand on its last row: a record that puts one there would open
// on a promotion nobody made, so it is refused and the players are told.
TEST(Promotion, ARecordWithAPawnOnItsLastRowOpensANewGameAndSaysSo)
{
    ChessGame game(Position::FromPieces("Ke1 Pc8 kh7", 1));
    EXPECT_EQ(game.Record(), Position::Initial().Text());
    EXPECT_EQ(game.Dump()["panel"], "none");
    auto* notice = game.world.FindInScene<duochess::Notice>();
    ASSERT_TRUE(notice && notice->IsShowing());
    EXPECT_EQ(notice->ShownText(),
        "The saved game could not be opened: a pawn stands on its first or last row. A new game starts instead.");
}

TEST(Promotion, TwoPromotionsAreTwoNotes)
{
    ChessGame game(Position::FromPieces("Ke1 Pa7 Pb7 kh8 ph7", 0));
    game.Play("a7a8b h7h6 b7b8r");
    EXPECT_EQ(game.board().MoveList->PawnPromotionMoves, (std::vector<int> {1, 3}));
    game.Undo();
    EXPECT_EQ(game.board().MoveList->PawnPromotionMoves, std::vector<int> {1});
    EXPECT_EQ(game.At("b7")->Type, PieceType::Pawn);
}

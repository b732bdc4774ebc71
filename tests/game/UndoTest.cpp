// Taking moves back: plain moves, captures, castles in new and opened games,
// promotions, and the presses that must wait or be refused.
#include <random>

#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/Move.h"
#include "Assets/Scripts/Pieces/Pawn.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

TEST(Undo, AnEmptyHistoryDoesNothing)
{
    ChessGame game;
    // Cleared after the game has opened, so the last check sees only what the undo itself writes.
    duo::Log::Clear();
    game.Undo();
    EXPECT_EQ(game.Record(), Position::Initial().Text());
    EXPECT_TRUE(duo::Log::Entries().empty());
}

TEST(Undo, APlainMoveGoesBack)
{
    ChessGame game;
    game.Play("g1f3");
    // Kept from before the undo, so the comparison below shows that the same piece went back and
    // not a new one in its place.
    duochess::Piece* knight = game.At("f3");
    game.Undo("UndoButtonBlack");
    EXPECT_EQ(game.At("g1"), knight);
    EXPECT_EQ(knight->MoveNumber, 0);
    // g1 is row 0, column 6, so 0 * 8 + 6.
    EXPECT_EQ(knight->Position, 6);
    auto dump = game.Dump();
    EXPECT_EQ(dump["turn"], "0");
    EXPECT_EQ(dump["side"], "White");
    EXPECT_EQ(dump["history"], "0");
    // With no move left to mark, both markers hang on the canvas again and not on a square.
    EXPECT_EQ(game.board().LastMove1->Parent(), game.Canvas());
    EXPECT_EQ(game.board().LastMove2->Parent(), game.Canvas());
    // The first move of the game leaves the turn where it started.
    game.Play("e2e4");
    game.Undo();
    EXPECT_EQ(game.board().Turn, 0);
    EXPECT_EQ(game.Moves(), reference::LegalMoveNames(Position::Initial()));
}

TEST(Undo, ACaptureGivesThePieceAndItsIconBack)
{
    ChessGame game;
    game.Play("e2e4 d7d5");
    std::string before = game.Record();
    game.Play("e4d5");
    // Fetched while the capture is still on top of the list, because the undo removes that entry.
    duochess::Piece* taken = game.board().MoveList->Top()->TakenPiece.Get();
    game.Undo();
    EXPECT_EQ(game.At("d5"), taken);
    EXPECT_EQ(taken->Owner().Parent(), &game.SquareObject("d5"));
    EXPECT_EQ(taken->Owner().LocalPosition, duo::Vec3 {});
    // Nothing on either side of the bar: both trays are empty.
    EXPECT_EQ(game.Dump()["trays"], "|");
    EXPECT_EQ(duo::Log::Count("Instantiating taken piece"), 1);
    EXPECT_EQ(game.Record(), before);
    // From the next fixed step on the square still refers to it.
    game.Frames(3);
    EXPECT_EQ(game.At("d5"), taken);
}

TEST(Undo, OnePressTakesACastleBack)
{
    ChessGame game;
    game.Play("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6");
    std::string before = game.Record();
    game.Play("e1g1");
    duo::Log::Clear();
    game.Undo();
    EXPECT_EQ(game.Record(), before);
    // -1 means that no castle is recorded. A stale value here could make a later undo treat a
    // plain move as a castle.
    EXPECT_EQ(game.board().MoveList->CastleMove1, -1);
    // These counts match the log's text exactly, so rewording those messages in the game breaks
    // the test.
    EXPECT_EQ(duo::Log::Count("-1 -1 6"), 0);
    EXPECT_EQ(duo::Log::Count("7 -1 7"), 1);
    EXPECT_EQ(duo::Log::Count("Should reverse twice"), 1);
    EXPECT_EQ(duo::Log::Count("7 -1 6"), 1);
}

TEST(Undo, TheSecondCastleOfAGame)
{
    // One castle for each side, so the second is kept in CastleMove2 and is undone through a path
    // of its own.
    ChessGame game(Position::FromPieces("Ke1 Rh1 ke8 ra8", 0));
    game.Play("e1g1");
    std::string before = game.Record();
    game.Play("e8c8");
    EXPECT_EQ(game.board().MoveList->CastleMove2, 2);
    game.Undo();
    EXPECT_EQ(game.Record(), before);
    EXPECT_EQ(game.board().MoveList->CastleMove2, -1);
    EXPECT_EQ(duo::Log::Count("Should reverse twice 2"), 1);
    game.Undo();
    EXPECT_EQ(game.Record(), Position::FromPieces("Ke1 Rh1 ke8 ra8", 0).Text());
}

TEST(Undo, OnePressTakesACastleBackInAnOpenedGame)
{
    // Turn 9 is odd, so Black begins. After a7a6 the turn is 10, which is where two undos must
    // lead.
    Position start = Position::FromPieces("Ke1 Rh1 Ra1 ke8 ra8 rh8 pa7", 9);
    ChessGame game(start);
    game.Play("a7a6 e1c1 e8g8");
    game.Undo();
    game.Undo();
    // Text holds the cells and the turn but not which pieces have moved, so a position built
    // afresh can be compared with one that was played.
    EXPECT_EQ(game.Record(), Position::FromPieces("Ke1 Rh1 Ra1 ke8 ra8 rh8 pa6", 10).Text());
    game.Undo();
    EXPECT_EQ(game.Record(), start.Text());
}

TEST(Undo, IsRefusedWhileAPieceIsInFlight)
{
    ChessGame game;
    // Squares 12 and 28 are e2 (1 * 8 + 4) and e4 (3 * 8 + 4). No wait stands between these
    // presses, so the undo arrives before the pawn has landed.
    game.Press("Board/Square12");
    game.Press("Board/Square28");
    game.Press("UndoButton");
    game.Wait(0.5);
    // The move is still in the history: the early press was dropped and not kept for later.
    EXPECT_EQ(game.Dump()["history"], "1");
    EXPECT_EQ(game.At("e4")->Type, duochess::PieceType::Pawn);
    EXPECT_EQ(game.At("e4")->Position, 28);
}

TEST(Undo, ManyMovesBackInARowRestoreEachPosition)
{
    // A random game with every kind of move, taken back one press at a time.
    std::mt19937 random(7);
    ChessGame game;
    Position position = Position::Initial();
    std::vector<std::string> records {game.Record()};
    for (int ply = 0; ply < 60; ++ply) {
        auto moves = reference::LegalMoves(position);
        // Mate or stalemate may end the game before 60 plies.
        if (moves.empty())
            break;
        auto move = moves[random() % moves.size()];
        std::string name = reference::SquareName(move.From) + reference::SquareName(move.To);
        if (move.Promotion)
            name += "xnbrq"[move.Promotion - 1];
        game.Play(name);
        position = reference::Play(position, move);
        // Both sides must agree after each move, since the next one is chosen from the reference's
        // position and has to be legal in the game too.
        ASSERT_EQ(game.Record(), position.Text()) << name;
        records.push_back(game.Record());
    }
    // The last record is the current position, not one to go back to. After n moves there were n +
    // 1 records, which leaves one for each undo.
    records.pop_back();
    while (!records.empty()) {
        // Alternates between the two players' buttons, as either must take back a move whoever
        // made it.
        game.Undo(records.size() % 2 ? "UndoButton" : "UndoButtonBlack");
        ASSERT_EQ(game.Record(), records.back());
        records.pop_back();
    }
    EXPECT_EQ(game.Dump()["history"], "0");
    EXPECT_EQ(game.Dump()["trays"], "|");
}

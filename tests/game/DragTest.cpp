/*
 * Plays moves by dragging pieces, with the pointer driven straight on the world in the first tests
 * and through the runner's drag step for castling and promotion. Carry leaves the finger down, so
 * a test can look at the piece in mid-air before LetGo releases it; the two are called in that
 * order with the same end point. What a drop did is read from the board's turn, the piece's square
 * and centre, and the destination markers.
 */
#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/Move.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

duo::Vec2 Centre(duo::SceneObject& object) { return duo::Runner::CentreOf(object); }

// A finger that presses at `from` and moves to `to` in eight steps, a frame
// each, and is still down.
void Carry(ChessGame& game, duo::Vec2 from, duo::Vec2 to)
{
    game.world.PointerDown(from);
    game.Frames(1);
    for (int i = 1; i <= 8; ++i) {
        // Runs from 1/8 to 1, so the last move puts the pointer exactly on `to`.
        float f = static_cast<float>(i) / 8;
        game.world.PointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        game.Frames(1);
    }
}

void LetGo(ChessGame& game, duo::Vec2 at)
{
    game.world.PointerUp(at);
    game.Frames(1);
}

float Distance(duo::Vec2 a, duo::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}

TEST(Drag, APieceFollowsTheFingerAndLandsOnAMarkedSquareFromWhereItWasLetGo)
{
    ChessGame game;
    duochess::Piece* pawn = game.At("e2");
    duo::Vec2 e2 = Centre(game.SquareObject("e2"));
    duo::Vec2 e4 = Centre(game.SquareObject("e4"));
    // Held a little off the centre, as a finger holds it: the piece keeps
    // that offset and shows its destinations while carried.
    duo::Vec2 grip {e2.x + 20, e2.y - 15};
    // The grip is (20, -15) from the centre of e2, so a piece that keeps it is centred at drop -
    // (20, -15). That is (10, 25) from the centre of e4, not on it.
    duo::Vec2 drop {e4.x + 30, e4.y + 10};
    Carry(game, grip, drop);
    EXPECT_TRUE(pawn->IsDragged());
    EXPECT_LT(Distance(Centre(pawn->Owner()), {drop.x - 20, drop.y + 15}), 0.5f);
    EXPECT_EQ(game.Marked(), (std::vector<std::string> {"e3", "e4"}));
    EXPECT_EQ(game.board().Turn, 0);

    LetGo(game, drop);
    EXPECT_FALSE(pawn->IsDragged());
    EXPECT_EQ(game.board().Turn, 1);
    EXPECT_EQ(game.board().PieceAt(28), pawn);
    // The move's animation starts where the piece was let go, not on e2.
    EXPECT_LT(Distance(Centre(pawn->Owner()), e4), Distance(drop, e4) + 1);
    // e2 and e4 are 270 apart, so after one frame the piece must still be over 265 from e2. An
    // animation that began on e2 would fail here.
    EXPECT_GT(Distance(Centre(pawn->Owner()), e2), Distance(e2, e4) - 5);
    game.Wait(0.3);
    EXPECT_LT(Distance(Centre(pawn->Owner()), e4), 0.01f);
    EXPECT_EQ(pawn->Position, 28);
    EXPECT_EQ(game.board().MoveList->Count(), 1);
    EXPECT_TRUE(game.Marked().empty());
}

TEST(Drag, LetGoAnywhereButAMarkedSquareThePieceGoesBackAndStaysSelected)
{
    struct Case {
        const char* What;
        duo::Vec2 Drop; // canvas units; the board spans -540..540
    };
    ChessGame game;
    const Case cases[] = {
        {"a square it cannot reach", Centre(game.SquareObject("f4"))},
        {"its own square", Centre(game.SquareObject("g1"))},
        {"a square of its own side", Centre(game.SquareObject("e2"))},
        {"off the board", {0, -800}},
        {"off the screen", {2000, 3000}},
    };
    duochess::Piece* knight = game.At("g1");
    // One game serves each case, so from the second on the knight is already selected when it is
    // picked up.
    for (const Case& c : cases) {
        Carry(game, Centre(game.SquareObject("g1")), c.Drop);
        LetGo(game, c.Drop);
        game.Wait(0.2);
        EXPECT_EQ(game.board().Turn, 0) << c.What;
        EXPECT_EQ(game.At("g1"), knight) << c.What;
        EXPECT_EQ(knight->Owner().Parent(), &game.SquareObject("g1")) << c.What;
        EXPECT_LT(Distance(Centre(knight->Owner()), Centre(game.SquareObject("g1"))), 0.01f) << c.What;
        EXPECT_EQ(game.Marked(), (std::vector<std::string> {"f3", "h3"})) << c.What;
    }
    // Still selected: a tap on a marked square plays.
    game.Press("Board/Square21");
    game.Wait(0.3);
    EXPECT_EQ(game.At("f3"), knight);
}

TEST(Drag, OnlyThePiecesOfTheSideToMoveCanBeCarried)
{
    ChessGame game;
    duochess::Piece* pawn = game.At("e7");
    duo::Vec2 e7 = Centre(game.SquareObject("e7"));
    duo::Vec2 e5 = Centre(game.SquareObject("e5"));
    Carry(game, e7, e5);
    EXPECT_FALSE(pawn->IsDragged());
    EXPECT_LT(Distance(Centre(pawn->Owner()), e7), 0.01f);
    LetGo(game, e5);
    EXPECT_EQ(game.board().Turn, 0);
    EXPECT_TRUE(game.Marked().empty());
}

TEST(Drag, CastlingAndPromotionByDragAreTheGamesOwnMoves)
{
    {
        ChessGame game(Position::FromPieces("Ke1 Rh1 ke8", 0));
        game.Frames(5);
        // A square is 135 units wide, so 270 to the right carries the king two squares, from e1 to
        // g1. The expected record has the rook on f1 as well.
        game.Run("drag Board/Square4 270 0");
        game.Wait(0.5);
        EXPECT_EQ(game.Dump()["record"], Position::FromPieces("Kg1 Rf1 ke8", 1).Text());
    }
    {
        ChessGame game(Position::FromPieces("Ke1 Pa7 kh8", 0));
        game.Frames(5);
        // Square 48 is a7, and 135 up is a8. The drop opens White's promotion panel, and the move
        // is finished by the choice of a piece.
        game.Run("drag Board/Square48 0 135");
        game.Wait(0.3);
        EXPECT_EQ(game.Dump()["panel"], "White");
        game.Press("Queen0");
        game.Wait(0.1);
        EXPECT_EQ(game.Dump()["record"], Position::FromPieces("Ke1 Qa8 kh8", 1).Text());
    }
}

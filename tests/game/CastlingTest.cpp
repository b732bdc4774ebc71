// Castling: the move itself, its note in the history, and the squares it asks
// about judged on the position as it stands.
#include <algorithm>

#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/Move.h"
#include "ChessGame.h"

using chesstest::ChessGame;
using reference::Position;

namespace {
bool Offers(ChessGame& game, const std::string& move)
{
    auto moves = game.Moves();
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}
}

TEST(Castling, KingSideMovesKingThenRookAsOnePly)
{
    ChessGame game(Position::FromPieces("Ke1 Rh1 ke8", 0));
    duochess::Piece* king = game.At("e1");
    duochess::Piece* rook = game.At("h1");
    game.Play("e1g1");
    auto& history = *game.board().MoveList;
    EXPECT_EQ(game.At("g1"), king);
    EXPECT_EQ(game.At("f1"), rook);
    EXPECT_EQ(game.board().Turn, 1);
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Top()->Piece.Get(), rook);
    EXPECT_EQ(history.CastleMove1, 1);
    EXPECT_EQ(history.CastleMove2, -1);
    // The rook moves second, so the last-move markers are on its squares.
    EXPECT_EQ(game.board().LastMove1->Parent(), &game.SquareObject("h1"));
    EXPECT_EQ(game.board().LastMove2->Parent(), &game.SquareObject("f1"));
}

TEST(Castling, BlackQueenSideAndASecondCastle)
{
    ChessGame game(Position::FromPieces("Ke1 Rh1 ra8 ke8", 0));
    game.Play("e1g1 e8c8");
    EXPECT_EQ(game.Record(), Position::FromPieces("Kg1 Rf1 kc8 rd8", 2).Text());
    EXPECT_EQ(game.board().MoveList->CastleMove1, 1);
    EXPECT_EQ(game.board().MoveList->CastleMove2, 2);
}

TEST(Castling, NotAfterTheKingOrRookHasMovedAndComeBack)
{
    ChessGame game(Position::FromPieces("Ke1 Ra1 Rh1 ke8 pa7", 0));
    game.Play("e1e2 a7a6 e2e1 a6a5");
    EXPECT_FALSE(Offers(game, "e1g1"));
    EXPECT_FALSE(Offers(game, "e1c1"));
    ChessGame rooks(Position::FromPieces("Ke1 Ra1 Rh1 ke8 pa7", 0));
    rooks.Play("h1h2 a7a6 h2h1 a6a5");
    EXPECT_FALSE(Offers(rooks, "e1g1"));
    EXPECT_TRUE(Offers(rooks, "e1c1"));
}

TEST(Castling, APieceCreatedByAPromotionGuardsTheSquares)
{
    // Black promotes on a1 and brings the new queen to f6, from where it
    // covers f1: White may no longer castle on the king side.
    Position start = Position::FromPieces("Ke1 Rh1 Bd1 Ph2 pa2 kc8", 1);
    ChessGame game(start);
    game.Play("a2a1q h2h3 a1f6");
    EXPECT_EQ(game.Dump()["side"], "White");
    EXPECT_FALSE(Offers(game, "e1g1"));
    Position now = Position::FromPieces("Ke1 Rh1 Bd1 Ph3 qf6 kc8", 4);
    now.Unmoved.fill(false);
    now.Unmoved[4] = now.Unmoved[7] = true;
    EXPECT_EQ(game.Record(), now.Text());
    EXPECT_EQ(game.Moves(), reference::LegalMoveNames(now));
}

TEST(Castling, ACapturedPieceNoLongerGuardsTheSquares)
{
    // The knight on e3 covers f1 until the pawn takes it.
    ChessGame game(Position::FromPieces("Ke1 Rh1 Pf2 Ph2 ne3 kc8", 0));
    EXPECT_FALSE(Offers(game, "e1g1"));
    game.Play("f2e3 c8b8");
    EXPECT_TRUE(Offers(game, "e1g1"));
    game.Play("e1g1");
    EXPECT_EQ(game.At("g1")->Type, duochess::PieceType::King);
}

TEST(Castling, APinnedPieceStillGuardsTheSquares)
{
    // The black bishop on b5 is pinned to its king by the rook on b1, and
    // still covers f1.
    ChessGame game(Position::FromPieces("Ke1 Rh1 Rb1 bb5 kb8", 0));
    EXPECT_FALSE(Offers(game, "e1g1"));
}

TEST(Castling, CastleUndoCastleAgain)
{
    ChessGame game(Position::FromPieces("Ke1 Rh1 ke8", 0));
    std::string before = game.Record();
    game.Play("e1g1");
    game.Undo();
    EXPECT_EQ(game.Record(), before);
    EXPECT_EQ(game.board().MoveList->CastleMove1, -1);
    game.Play("e1g1");
    EXPECT_EQ(game.board().MoveList->CastleMove1, 1);
    game.Undo();
    EXPECT_EQ(game.Record(), before);
    EXPECT_EQ(game.board().MoveList->Count(), 0);
}

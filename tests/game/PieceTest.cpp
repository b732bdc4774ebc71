// The piece base and the kinds' setup: binding, picture, turn gate.
#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/King.h"
#include "Assets/Scripts/Pieces/Queen.h"
#include "ChessGame.h"
#include "Platform/Image.h"

using chesstest::ChessGame;
using duochess::Piece;
using duochess::PieceColor;
using duochess::PieceType;
using reference::Position;

namespace {
// Both switches have to agree: the button must be enabled and the piece's own image must receive
// presses.
bool Pressable(Piece& p) { return p.Press->Enabled && p.Get<duo::Image>()->ReceivesPresses; }
}

TEST(Piece, BindsToItsSquareColourKingAndPicture)
{
    ChessGame game;
    for (int i = 0; i < 64; ++i) {
        Piece* p = game.board().PieceAt(i);
        if (!p)
            continue;
        bool white = p->Color == PieceColor::White;
        EXPECT_EQ(p->Pattern, white ? 1 : -1);
        EXPECT_EQ(p->Owner().RotationZ, white ? 0.0f : 180.0f);
        auto* picture = p->Owner().FindChild("Sprite")->Get<duo::Image>();
        EXPECT_EQ(picture->Picture, white ? p->W : p->B);
        // The picture sits on a child named Sprite, which must let presses through, because the
        // piece's own image is the one that takes them.
        EXPECT_FALSE(picture->ReceivesPresses);
        ASSERT_TRUE(p->PieceKing);
        EXPECT_EQ(p->PieceKing->Color, p->Color);
        // A king is its own PieceKing, so the link is set for each piece on the board, kings
        // included.
        if (p->Type == PieceType::King) {
            EXPECT_EQ(p->PieceKing.Get(), p);
        }
    }
    EXPECT_EQ(game.At("d1")->Type, PieceType::Queen);
    EXPECT_EQ(game.At("d1")->Value(), 9);
    // The king is worth nothing in the count, unlike the queen's 9.
    EXPECT_EQ(game.At("e8")->Value(), 0);
}

TEST(Piece, AKindSetupCorrectsWhatATemplateStored)
{
    ChessGame game(Position::FromPieces("Ke1 Qe4 kh8", 0));
    auto* queen = dynamic_cast<duochess::Queen*>(game.At("e4"));
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->Type, PieceType::Queen);
    // e4 is row 3 and column 4, both from zero, so the index is 3 * 8 + 4 = 28; PosX is the column
    // and PosY the row.
    EXPECT_EQ(queen->Position, 28);
    EXPECT_EQ(queen->PosX(), 4);
    EXPECT_EQ(queen->PosY(), 3);
    EXPECT_EQ(queen->CurrentSquare.Get(), game.board().SquareAt(28));
    // The numbers are joined with no separator, so 1, -3 and 0 run together.
    EXPECT_EQ(Piece::ToStringList({1, -3, 0}), "1-30");
    EXPECT_EQ(Piece::ToStringList({}), "");
}

TEST(Piece, OnlyTheSideToMoveCanPress)
{
    // Turn 1 is odd, so Black moves first here.
    ChessGame game(Position::FromPieces("Ke1 Ra1 ke8 ra8", 1));
    EXPECT_TRUE(Pressable(*game.At("e8")));
    EXPECT_TRUE(Pressable(*game.At("a8")));
    EXPECT_FALSE(Pressable(*game.At("e1")));
    EXPECT_FALSE(Pressable(*game.At("a1")));
    game.Play("a8a2");
    EXPECT_FALSE(Pressable(*game.At("e8")));
    EXPECT_TRUE(Pressable(*game.At("e1")));
    // A press on a piece of the side that is not to move does nothing.
    game.Press("Board/Square60");
    EXPECT_TRUE(game.Marked().empty());
    // With nothing selected, the highlight stays under the canvas. Square 60 is e8, so a press
    // that got through would have moved it there.
    EXPECT_EQ(game.Object("SelectedBkgr").Parent(), game.Canvas());
}

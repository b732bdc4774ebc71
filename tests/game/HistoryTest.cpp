// The move history and the trays of captured pieces.
#include <gtest/gtest.h>

#include "Assets/Scripts/CapturedPieces.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "ChessGame.h"
#include "Platform/Image.h"

using chesstest::ChessGame;
using reference::Position;

// Plays short games through the board and checks the two records a move leaves: an entry on top of
// MoveList and, for a capture, an icon in a tray. The trays are read as one text, White's lost
// pieces before the bar and Black's after it. White's stand newest first and Black's oldest first,
// so a bishop then a queen reads "Q B", a knight then a pawn "n p". An undo has to give back the
// icon and the piece together.
TEST(History, OneEntryPerMoveNewestOnTop)
{
    ChessGame game;
    game.Play("e2e4 e7e5 g1f3");
    auto& history = *game.board().MoveList;
    EXPECT_EQ(history.Count(), 3);
    // Squares count from a1 = 0 along the row, so g1, where the knight came from, is 6.
    EXPECT_EQ(history.Top()->PreviousPosition, 6);
    EXPECT_EQ(history.Top()->Piece.Get(), game.At("f3"));
    EXPECT_FALSE(history.Top()->TakenPiece);
    EXPECT_EQ(game.Dump()["history"], "3");
}

TEST(Trays, ShowCapturesInTheirOrder)
{
    // White takes a knight, then a pawn; Black takes a bishop, then the queen.
    ChessGame game(Position::FromPieces("Ke1 Qh5 Bb5 Nc3 kg8 nd5 pa6 pc7 pg6", 0));
    game.Play("c3d5 a6b5 d5c7 g6h5");
    EXPECT_EQ(game.Dump()["trays"], "Q B | n p");
    game.Undo("UndoButtonBlack");
    EXPECT_EQ(game.Dump()["trays"], "B | n p");
    EXPECT_EQ(game.At("h5")->Type, duochess::PieceType::Queen);
}

TEST(Trays, NewestWhiteIconFirstAndUndoTakesItBack)
{
    ChessGame game(Position::FromPieces("Kh1 Qd1 Bc4 Pa2 kh8 qd8 bb6 pb5", 1));
    game.Play("b5c4 a2a3 d8d1 h1h2");
    EXPECT_EQ(game.Dump()["trays"], "Q B |");
    // The first undo takes back h1h2, which captured nothing; the second takes back d8d1 and
    // returns the queen.
    game.Undo("UndoButtonBlack");
    game.Undo();
    EXPECT_EQ(game.Dump()["trays"], "B |");
    EXPECT_EQ(game.At("d1")->Type, duochess::PieceType::Queen);
}

TEST(Trays, AnIconIsThePictureAtAFifthOfItsSizeTimesTwo)
{
    ChessGame game;
    game.Play("e2e4 d7d5 e4d5");
    auto& trays = *game.world.FindInScene<duochess::CapturedPieces>();
    duo::SceneObject* icon = trays.BPholder->Child(0);
    const duo::Picture& picture = *icon->Get<duo::Image>()->Picture;
    // A fifth times two is a division by 2.5: a picture 100 wide gives an icon 40 wide.
    EXPECT_FLOAT_EQ(icon->Width, picture.NativeWidth / 2.5f);
    EXPECT_FLOAT_EQ(icon->Height, picture.NativeHeight / 2.5f);
    EXPECT_EQ(icon->Get<duo::Image>()->Picture, trays.BlackPieces[0]);
}

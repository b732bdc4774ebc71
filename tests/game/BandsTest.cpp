// The players' bands say what the buttons and the position allow: undo is
// dimmed while it can do nothing, the light of the side to move says "Check"
// while its king is attacked, and the side ahead in material sees its lead
// beside its tray.
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scripts/TurnIndicator.h"
#include "Assets/Scripts/UndoButtonLook.h"
#include "ChessGame.h"
#include "Platform/Label.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

bool UndoLit(ChessGame& game, const char* button = "UndoButton")
{
    auto* look = game.Object(button).Get<duochess::UndoButtonLook>();
    EXPECT_TRUE(look);
    return look && look->Face->Color == look->Available && look->Label->Color == look->LabelAvailable;
}

// What the light of a band says, or "" while it is off.
std::string Light(ChessGame& game, const char* band)
{
    auto* indicator = game.Object(band).Get<duochess::TurnIndicator>();
    if (!indicator->Light->IsShownLocally())
        return "";
    EXPECT_EQ(indicator->Face->Color, indicator->ShowsCheck() ? indicator->CheckFace : indicator->MoveFace);
    return indicator->Text->Text;
}

std::string Lead(ChessGame& game, const char* band)
{
    return game.Object(band).FindChild("MaterialLead")->Get<duo::Label>()->Text;
}

}

TEST(Bands, UndoIsDimmedWhileItCanTakeNothingBack)
{
    // At the start, after a move, while the promotion panel waits, after the
    // choice, and once the game is over.
    ChessGame game(Position::FromPieces("Ke1 Pa7 kh8 ph7 pg7 pc5 Rb1", 0));
    game.Frames(2);
    EXPECT_FALSE(UndoLit(game));
    EXPECT_FALSE(UndoLit(game, "UndoButtonBlack"));
    game.Play("a7a8");
    EXPECT_EQ(game.Dump()["panel"], "White");
    EXPECT_FALSE(UndoLit(game));
    EXPECT_FALSE(UndoLit(game, "UndoButtonBlack"));
    game.Press("Knight0");
    game.Frames(2);
    EXPECT_TRUE(UndoLit(game));
    EXPECT_TRUE(UndoLit(game, "UndoButtonBlack"));
    // The rook mates on the last row.
    game.Play("c5c4 b1b8");
    game.Wait(3);
    EXPECT_EQ(game.Dump()["end"], "White wins!");
    EXPECT_FALSE(UndoLit(game));
}

TEST(Bands, TheSideToMoveIsToldWhenItIsInCheck)
{
    ChessGame game;
    game.Frames(2);
    EXPECT_EQ(Light(game, "WhiteBand"), "Your move");
    EXPECT_EQ(Light(game, "BlackBand"), "");
    game.Play("e2e4 f7f6 d1h5");
    game.Frames(2);
    EXPECT_EQ(game.Dump()["check"], "Black");
    EXPECT_EQ(Light(game, "BlackBand"), "Check");
    EXPECT_EQ(Light(game, "WhiteBand"), "");
    game.Play("g7g6");
    game.Frames(2);
    EXPECT_EQ(Light(game, "WhiteBand"), "Your move");
    // Taken back, the check is there again.
    game.Undo();
    game.Frames(2);
    EXPECT_EQ(Light(game, "BlackBand"), "Check");
}

TEST(Bands, TheSideAheadInMaterialSeesItsLead)
{
    ChessGame game(Position::FromPieces("Ke1 Pa7 Pd4 kh8 pe5 nc6", 0));
    game.Frames(2);
    EXPECT_EQ(Lead(game, "WhiteBand"), "");
    EXPECT_EQ(Lead(game, "BlackBand"), "+2");
    game.Play("d4e5");
    game.Frames(1);
    EXPECT_EQ(Lead(game, "BlackBand"), "+1");
    game.Play("c6e5");
    game.Frames(1);
    EXPECT_EQ(Lead(game, "BlackBand"), "+2");
    EXPECT_EQ(Lead(game, "WhiteBand"), "");
    game.Undo();
    game.Frames(1);
    EXPECT_EQ(Lead(game, "BlackBand"), "+1");
    // A promotion counts what the pawn became.
    game.Play("c6d8 a7a8q");
    game.Frames(1);
    EXPECT_EQ(Lead(game, "WhiteBand"), "+7");
    EXPECT_EQ(Lead(game, "BlackBand"), "");
}

#include <gtest/gtest.h>

#include "Assets/Scripts/Pieces/Move.h"
#include "ChessGame.h"
#include "Platform/Button.h"

using chesstest::ChessGame;
using reference::Position;

namespace {

// The square the key focus is on, by its name ("e2"), or what else it is on.
std::string Cursor(ChessGame& game)
{
    duo::SceneObject* focus = game.world.Input().KeyFocus();
    if (!focus)
        return "none";
    for (int i = 0; i < 64; ++i)
        if (game.board().Squares[static_cast<size_t>(i)].Get() == focus)
            return reference::SquareName(i);
    return focus->Name;
}

void Keys(ChessGame& game, std::string_view keys)
{
    for (const std::string& key : chesstest::Words(keys))
        game.Run("key " + key);
}

}

TEST(KeyboardCursor, TheArrowsWalkTheSquaresAsTheSideToMoveSeesThem)
{
    ChessGame game;
    // The cursor comes up on the king of the side to move, then moves.
    Keys(game, "left");
    EXPECT_EQ(Cursor(game), "e1");
    Keys(game, "left left up right");
    EXPECT_EQ(Cursor(game), "d2");
    // The edges hold it.
    Keys(game, "down down down left left left left left");
    EXPECT_EQ(Cursor(game), "a1");

    game.Play("e2e4");
    // Black sits across the table: their up is down the board.
    game.world.Input().SetKeyFocus(&game.SquareObject("e7"));
    Keys(game, "up up right");
    EXPECT_EQ(Cursor(game), "d5");
}

TEST(KeyboardCursor, EnterPlaysAsATapAndEscapeLetsGoOfThePiece)
{
    ChessGame game;
    Keys(game, "up up enter");
    EXPECT_EQ(game.Marked(), (std::vector<std::string> {"e3", "e4"}));
    Keys(game, "escape");
    EXPECT_TRUE(game.Marked().empty());
    EXPECT_EQ(game.world.FindByName("SelectedBkgr")->Parent(), game.Canvas());
    EXPECT_EQ(Cursor(game), "e2");
    // With nothing selected, Escape puts the cursor away.
    Keys(game, "escape");
    EXPECT_EQ(Cursor(game), "none");

    Keys(game, "up up space up up enter");
    game.Wait(0.3);
    EXPECT_EQ(game.Dump()["record"], Position::FromPieces(
        "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe4 Pf2 Pg2 Ph2 "
        "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7", 1).Text());
    // Enter on an empty square that is not marked does what a tap there does: nothing.
    Keys(game, "left enter");
    game.Wait(0.3);
    EXPECT_EQ(game.board().Turn, 1);
}

TEST(KeyboardCursor, TheLettersChooseOnThePromotionPanel)
{
    struct Case {
        const char* Key;
        const char* Placed; // the piece on a8 afterwards
    };
    const Case cases[] = {{"q", "Qa8"}, {"r", "Ra8"}, {"b", "Ba8"}, {"n", "Na8"}};
    for (const Case& c : cases) {
        ChessGame game(Position::FromPieces("Ke1 Pa7 kh8", 0));
        game.Play("a7a8");
        ASSERT_EQ(game.Dump()["panel"], "White");
        // The arrows walk the four choices while the panel shows.
        Keys(game, "left");
        EXPECT_EQ(Cursor(game), "Queen0");
        Keys(game, "right");
        EXPECT_EQ(Cursor(game), "Knight0");
        Keys(game, c.Key);
        game.Wait(0.1);
        EXPECT_EQ(game.Dump()["record"], Position::FromPieces(std::string("Ke1 ") + c.Placed + " kh8", 1).Text()) << c.Key;
    }
}

TEST(KeyboardCursor, CtrlZTakesBackThroughTheUndoButtonAndTabWalksTheMoversButtons)
{
    ChessGame game;
    game.Play("e2e4");
    Keys(game, "ctrl+z");
    game.Wait(0.3);
    EXPECT_EQ(game.board().Turn, 0);
    EXPECT_EQ(game.board().MoveList->Count(), 0);
    // Z alone is no undo.
    game.Play("e2e4");
    Keys(game, "z");
    game.Wait(0.3);
    EXPECT_EQ(game.board().Turn, 1);

    // Black to move: Tab reaches Black's buttons only, the row of the
    // player's name first.
    auto walk = [&] {
        std::vector<std::string> names;
        for (duo::SceneObject* object : game.world.Input().TabWalk())
            names.push_back(object->Name);
        return names;
    };
    EXPECT_EQ(walk(), (std::vector<std::string> {"DrawButtonBlack", "ResignButtonBlack", "MovesButtonBlack", "UndoButtonBlack"}));
    game.Play("e7e5");
    EXPECT_EQ(walk(), (std::vector<std::string> {"DrawButton", "ResignButton", "MovesButton", "UndoButton", "SaveButton",
                          "RestartButton", "ExitButton"}));
    Keys(game, "tab tab tab tab tab enter");
    game.Wait(0.4);
    EXPECT_TRUE(game.world.FindByName("SavePanel"));
    // The save panel covers the board: Tab walks what it holds.
    EXPECT_EQ(walk(), (std::vector<std::string> {"SaveNameInput", "MinusButton", "PlusButton", "SaveCloseButton",
                          "SaveConfirmButton"}));
    // Escape on the save panel is its Cancel.
    Keys(game, "escape");
    game.Wait(0.4);
    EXPECT_FALSE(game.world.FindByName("SavePanel"));
}

// Ctrl+Z is the shown undo button's press and nothing more: in the frame
// after a mating move, where a press of the button takes nothing back, the
// key takes nothing back either; a press of the key and of the buttons
// otherwise takes the move back alike.
TEST(KeyboardCursor, CtrlZActsWhereTheUndoButtonsPressWouldAndNowhereElse)
{
    struct Case {
        const char* What;
        std::string Moves;
        int HistoryAfter;
    };
    const std::vector<Case> positions {
        {"the frame after a mating move", "f2f3 e7e5 g2g4 d8h4", 4},
        {"a game going on", "f2f3 e7e5 g2g4", 2},
    };
    for (const Case& c : positions)
        for (const char* press : {"key ctrl+z", "press UndoButton", "press UndoButtonBlack"}) {
            ChessGame game;
            game.Play(c.Moves);
            game.Run(press);
            game.Wait(0.5);
            EXPECT_EQ(game.board().MoveList->Count(), c.HistoryAfter) << c.What << ", " << press;
        }
}

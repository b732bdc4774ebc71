// The save panel, restart and exit.
#include <gtest/gtest.h>

#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ChessGame.h"
#include "Platform/InputField.h"

using chesstest::ChessGame;
using reference::Position;

namespace {
duochess::GameManager& Manager(ChessGame& game) { return *game.world.FindInScene<duochess::GameManager>(); }
std::string Shown(ChessGame& game) { return Manager(game).T_Text->Text; }
}

TEST(GameManager, SlotsRunFromOneToTen)
{
    ChessGame game;
    auto& manager = Manager(game);
    EXPECT_EQ(Shown(game), "1");
    manager.Minus();
    EXPECT_EQ(manager.Slot, 0);
    EXPECT_EQ(Shown(game), "1");
    for (int i = 0; i < 12; ++i)
        manager.Plus();
    EXPECT_EQ(manager.Slot, 9);
    EXPECT_EQ(Shown(game), "10");
}

TEST(GameManager, SavesIntoTheChosenSlotAndGoesToTheMenu)
{
    ChessGame game("", 3);
    bool menu_built = false;
    game.world.RegisterScene("Menu", [&](duo::World& w) {
        menu_built = true;
        w.CreateRoot("MenuCanvas");
    });
    game.Play("e2e4 e7e5");
    std::string position = game.Record();
    game.Press("SaveButton");
    game.Wait(0.3);
    EXPECT_FLOAT_EQ(Manager(game).SaveBoard->LocalScale.x, 1);
    for (int i = 0; i < 3; ++i)
        game.Press("PlusButton");
    game.Press("SaveNameInput");
    game.Run("type My 100% game");
    EXPECT_EQ(Manager(game).SavedBoardName->Text, "My 100 game");
    game.Press("SaveConfirmButton");
    EXPECT_EQ(game.prefs.ReadText(duochess::SavedGameKey(3)), position + "%My 100 game%3");
    EXPECT_TRUE(menu_built);
    EXPECT_EQ(game.world.SceneName(), "Menu");
}

// A save the store cannot keep leaves everything as it was, so that nothing is
// lost: the game, the panel with the typed name, and the slot's old save. The
// player who pressed save is told why, and can try again.
TEST(GameManager, ASaveThatIsNotStoredKeepsThePanelOpenWithItsNameAndSaysWhy)
{
    ChessGame game;
    game.world.RegisterScene("Menu", [](duo::World& w) { w.CreateRoot("MenuCanvas"); });
    game.prefs.WriteText(duochess::SavedGameKey(0), "the old save");
    game.Play("e2e4");
    std::string position = game.Record();
    game.prefs.Refusal = "there is no space left on the disk";
    game.Press("SaveButton");
    game.Wait(0.3);
    game.Press("SaveNameInput");
    game.Run("type Evening");
    game.Press("SaveConfirmButton");
    game.Wait(0.5);
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_TRUE(Manager(game).SavePanel->IsShown());
    EXPECT_EQ(Manager(game).SavedBoardName->Text, "Evening");
    EXPECT_EQ(game.prefs.ReadText(duochess::SavedGameKey(0)), "the old save");
    EXPECT_EQ(game.Record(), position);
    auto* notice = game.world.FindInScene<duochess::Notice>();
    ASSERT_TRUE(notice && notice->IsShowing());
    EXPECT_EQ(notice->ShownText(), "The game was not saved: there is no space left on the disk.");
    // The save panel faces White, who pressed it.
    EXPECT_FALSE(notice->FacesFarPlayer());
    EXPECT_EQ(notice->Card->LocalPosition.y, notice->NearPlace.y);

    game.prefs.Refusal.clear();
    game.Press("SaveConfirmButton");
    EXPECT_EQ(game.prefs.ReadText(duochess::SavedGameKey(0)), position + "%Evening%0");
    EXPECT_EQ(game.world.SceneName(), "Menu");
}

TEST(GameManager, AnEmptyNameSavesNothing)
{
    ChessGame game;
    game.Press("SaveButton");
    game.Wait(0.3);
    game.Press("SaveConfirmButton");
    EXPECT_FALSE(game.prefs.Contains(duochess::SavedGameKey(0)));
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_TRUE(game.world.FindByName("SavePanel"));
}

TEST(GameManager, ClosingThePanelSwitchesItOffAQuarterSecondLater)
{
    ChessGame game;
    game.Press("SaveButton");
    Manager(game).CloseSaveBoard();
    game.Wait(0.2);
    EXPECT_TRUE(game.world.FindByName("SavePanel"));
    game.Wait(0.1);
    EXPECT_FALSE(game.world.FindByName("SavePanel"));
    EXPECT_FLOAT_EQ(Manager(game).SaveBoard->LocalScale.x, 0);
}

TEST(GameManager, RestartReopensTheRecordAndExitWithoutAMenuStays)
{
    Position position = Position::FromPieces("Ke1 Ra1 ke8", 3);
    ChessGame game(position);
    game.Play("e8d7");
    long loads = game.world.ScenesOpened();
    game.Press("RestartButton");
    game.Frames(2);
    EXPECT_EQ(game.world.ScenesOpened(), loads + 1);
    EXPECT_EQ(game.Record(), position.Text());
    EXPECT_EQ(game.Dump()["history"], "0");
    // No menu scene in this world: leaving is refused with a log line.
    game.Press("ExitButton");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_GE(duo::Log::Count("There is no scene named \"Menu\"; staying on \"Chess\"."), 1);
}

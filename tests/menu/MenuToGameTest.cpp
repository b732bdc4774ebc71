// The menu and the game scene together, as a player goes from one to the other.
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "MenuFixture.h"
#include "Platform/Image.h"
#include "Platform/Label.h"

using namespace duochess;
using namespace duochess::test;

namespace {

const std::string Initial = "423563241111111100000000000000000000000000000000-1-1-1-1-1-1-1-1-4-2-3-5-6-3-2-4";

duo::Color BoardSquare(GameWorld& game, int square)
{
    return game.Object("Board/Square" + std::to_string(square)).Get<duo::Image>()->Color;
}

// Saves the game shown under `name` with the save panel's slot label at `label`.
void SaveAs(GameWorld& game, const std::string& name, int label)
{
    game.Run("press SaveButton; wait 0.5; press SaveNameInput; type " + name);
    for (int k = 1; k < label; ++k)
        game.Run("press PlusButton");
    game.Run("press SaveConfirmButton; wait 1");
}

}

TEST(MenuToGame, PlayOpensANewGameWhateverWasOpenBefore)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press PlayButton; move e2e4; move e7e5; press ExitButton; wait 1");
    ASSERT_EQ(game.world.SceneName(), "Menu");
    store.WriteText(duochess::LoadedLevelKey, Initial.substr(0, 60) + "0000%5%Earlier");
    game.Run("press PlayButton; wait 0.5");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_EQ(game.DumpLine("record"), Initial + "%0");
    EXPECT_EQ(game.DumpLine("side"), "White");
    EXPECT_EQ(game.DumpLine("history"), "0");
}

TEST(MenuToGame, AGameSavedInSlotFourShowsInTheListAndOpensAgain)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press PlayButton; move e2e4; move e7e5; move g1f3");
    std::string record = game.DumpLine("record");
    SaveAs(game, "Kings pawn", 4);
    ASSERT_EQ(game.world.SceneName(), "Menu");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(3)), record.substr(0, record.find('%')) + "%3%Kings pawn%0");

    EXPECT_NE(game.Dump().find("slot 3 Kings pawn\n"), std::string::npos);
    auto& entry = *game.Object("SavedBoards/Slot3").Get<SavedBoard>();
    EXPECT_EQ(entry.T_Name->Text, "Kings pawn");
    // The miniature shows the position: the knight on f3, the pawns on e4 and e5.
    auto piece = [&](int square) { return entry.G_Board->Child(square)->FindChild("Image")->Get<duo::Image>(); };
    EXPECT_EQ(piece(21)->Picture, entry.S_Pieces[1]);
    EXPECT_EQ(piece(28)->Picture, entry.S_Pieces[0]);
    EXPECT_EQ(piece(36)->Picture, entry.S_Pieces[6]);
    EXPECT_EQ(piece(6)->Picture, nullptr);

    game.Run("press Page2Button; wait 0.5; press SavedBoards/Slot3/Play; wait 0.5");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_EQ(game.DumpLine("record"), record);
    EXPECT_EQ(game.DumpLine("side"), "Black");
    EXPECT_EQ(game.DumpLine("turn"), "3");
}

TEST(MenuToGame, TheChosenThemeColoursTheNextGameButNotTheSavedPreviews)
{
    duo::PreferencesStore store;
    store.WriteInt(duochess::SelectedColorKey, 2);
    GameWorld game(store);
    game.Run("press PlayButton; move d2d4");
    EXPECT_EQ(BoardSquare(game, 0), Themes()[2].Colors.Sq2);
    SaveAs(game, "Under Harbour", 1);

    game.Run("press SettingsButton; wait 0.6; press Theme4; press SettingsCloseButton; wait 0.6");
    EXPECT_EQ(store.ReadInt(duochess::SelectedColorKey), 4);
    auto& entry = *game.Object("SavedBoards/Slot0").Get<SavedBoard>();
    EXPECT_EQ(entry.G_Board->Child(0)->Get<duo::Image>()->Color, Themes()[2].Colors.Sq2);

    game.Run("press PlayButton; wait 0.5");
    EXPECT_EQ(BoardSquare(game, 0), Themes()[4].Colors.Sq2);
    EXPECT_EQ(BoardSquare(game, 1), Themes()[4].Colors.Sq1);
    game.Run("press ExitButton; wait 1; press Page2Button; wait 0.5; press SavedBoards/Slot0/Play; wait 0.5");
    EXPECT_EQ(BoardSquare(game, 0), Themes()[4].Colors.Sq2);
    EXPECT_EQ(game.DumpLine("side"), "Black");
}

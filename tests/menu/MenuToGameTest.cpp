// The menu and the game scene together, as a player goes from one to the other.
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "MenuFixture.h"
#include "Platform/Image.h"
#include "Platform/Label.h"
#include "ReferenceChess.h"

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
    auto piece = [&](int square) -> duo::PictureRef {
        duo::SceneObject* holder = entry.G_Board->Child(square)->FindChild("Image");
        return holder ? holder->Get<duo::Image>()->Picture : nullptr;
    };
    EXPECT_EQ(piece(21), entry.S_Pieces[1]);
    EXPECT_EQ(piece(28), entry.S_Pieces[0]);
    EXPECT_EQ(piece(36), entry.S_Pieces[6]);
    EXPECT_EQ(piece(6), nullptr);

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

// A slot the menu offers to play is one the game opens, and one the game would
// refuse is shown as damaged: both read the position by the same rules.
TEST(MenuToGame, ASlotPlaysExactlyWhenTheGameOpensItsPosition)
{
    using reference::Position;
    auto text = [](const char* pieces, int turn) { return Position::FromPieces(pieces, turn).Text(); };
    const std::string initial = Position::Initial().Text();
    const std::string cells = initial.substr(0, initial.find('%'));
    struct Case {
        const char* What;
        std::string PositionText;
        bool Opens;
    };
    const Case cases[] {
        {"the initial position, Black to move", cells + "%1", true},
        {"Black to move and in check", text("Ke1 Re4 ke8", 1), true},
        {"Black in check with White to move", text("Ke1 Re4 ke8", 0), false},
        {"White in check with White to move", text("Ke1 ra1 ke8", 6), true},
        {"White in check with Black to move", text("Ke1 ra1 ke8", 7), false},
        {"the kings side by side", text("Ke4 ke5", 2), false},
        {"Black mated", text("Kf7 Qg7 kh8", 1), true},
        {"a pawn on its last row", text("Pa8 Ke1 ke8", 1), false},
        {"a pawn on its first row", text("Pa1 Ke2 ke8", 0), false},
        {"nine white pawns", text("Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3 Ke1 ke8", 0), false},
        {"no kings", std::string(64, '0') + "%0", false},
        {"65 cells", "0" + initial, false},
        {"the last turn", cells + "%1000000000", true},
        {"a turn beyond the last", cells + "%1000000001", false},
    };
    for (const Case& c : cases) {
        duo::PreferencesStore store;
        store.WriteText(SavedGameKey(2), c.PositionText + "%Game%0");
        GameWorld game(store);
        bool menu_plays = game.Object("SavedBoards/Slot2").Get<SavedBoard>()->IsPlayable();

        store.WriteText(LoadedLevelKey, c.PositionText + "%Game");
        game.Run("scene Chess");
        bool game_opens = game.DumpLine("record") == c.PositionText;
        EXPECT_EQ(game_opens, LogLines("The game to open cannot be read") == 0) << c.What;
        EXPECT_EQ(menu_plays, game_opens) << c.What;
        EXPECT_EQ(menu_plays, c.Opens) << c.What;

        // The slot's own play button.
        store.WriteText(LoadedLevelKey, "");
        game.Run("scene Menu; press Page2Button; wait 0.4; press SavedBoards/Slot2/Play; frames 3");
        EXPECT_EQ(game.world.SceneName(), c.Opens ? "Chess" : "Menu") << c.What;
        if (c.Opens) {
            EXPECT_EQ(game.DumpLine("record"), c.PositionText) << c.What;
        }
    }
}

// What the game and the menu log about a record that they cannot open.
TEST(MenuToGame, TheGameAndTheMenuSayWhyARecordCannotBeOpened)
{
    const std::string initial = reference::Position::Initial().Text();
    const std::string cells = initial.substr(0, initial.find('%'));
    struct Case {
        std::string Record;      // stored in slot 3 as it is, and opened by the game as it is
        std::string SlotReason;
        std::string GameReason;
    };
    const Case cases[] {
        {reference::Position::FromPieces("Ke1 Re4 ke8", 0).Text() + "%Game%0",
            "the king of the side that is not to move is in check", "the king of the side that is not to move is in check"},
        {cells.substr(1) + "%0%Game%0", "63 cells instead of 64", "it has 63 cells, not 64"},
        {"0" + cells + "%0%Game%0", "more than 64 cells", "it has 65 cells, not 64"},
        {"x" + cells.substr(1) + "%0%Game%0", "cell 0 is not a piece code", "its cells must be piece codes from -6 to 6"},
        {cells + "%1000000001%Game%0", "the turn \"1000000001\" is not a number from 0 to 1000000000",
            "its turn 1000000001 is beyond any game"},
        {std::string(64, '0') + "%0%Game%0", "not exactly one king of each colour",
            "it must hold exactly one king of each colour"},
        {"garbage", "1 fields instead of 4", "it needs three fields (cells%turn%name) with a non-negative decimal turn"},
    };
    for (const Case& c : cases) {
        duo::PreferencesStore store;
        store.WriteText(SavedGameKey(2), c.Record);
        store.WriteText(LoadedLevelKey, c.Record);
        GameWorld game(store);
        EXPECT_EQ(duo::Log::Count("Save slot 3 holds a record that cannot be read (" + c.SlotReason +
                      "); it is kept until the slot is deleted or saved over."),
            1)
            << c.Record;
        game.Run("scene Chess");
        EXPECT_EQ(duo::Log::Count("The game to open cannot be read (" + c.GameReason + "): \"" + c.Record +
                      "\". A new game starts instead."),
            1)
            << c.Record;
    }
}

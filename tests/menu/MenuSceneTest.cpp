/*
 * Drives the whole game headless through scripted presses, drags and waits, then checks the menu
 * through its text dump, its scene objects and the preferences store. Each test fills its own
 * in-memory store before it builds the game, because building it opens the first scene and runs
 * one frame on whatever the store holds. A script step moves time forward, so checks after a slide
 * or an opening panel come after a wait long enough for it to end. Saved slots are numbered from 0
 * here, while pages are numbered from 1.
 */
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/ButtonPressAnimation.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/PageSwipe.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "MenuFixture.h"
#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/Label.h"

using namespace duochess;
using namespace duochess::test;

namespace {
// One piece code per cell from a1 along the row, the sign giving the colour: a white rook (4) on
// a1, the white king (6) on e1 and the black king (-6). A minus sign belongs to the digit after
// it, so characters and cells do not count alike. The tests append the remaining fields, each
// after a percent sign.
const std::string Cells = "4000600000000000000000000000000000000000000000000000000000000-6000";

// Looks the slot up again on each call. The Delete child has to exist in empty slots too, since
// the result of the search is used without a check.
bool DeleteShown(GameWorld& game, int slot)
{
    return game.Object("SavedBoards/Slot" + std::to_string(slot)).FindChild("Delete")->IsShownLocally();
}
}

// The dump is compared whole, so a stray slot or damaged line from an empty store would fail the
// test as surely as a wrong page number.
TEST(Menu, TheGameOpensOnTheMenu)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    EXPECT_EQ(game.world.SceneName(), "Menu");
    EXPECT_EQ(game.Dump(), "scene Menu\npage 1\nresume no\ntheme 0\nnotice none\nsound none\n");
    EXPECT_EQ(game.world.TargetFrameRate, 60);
    EXPECT_FALSE(game.world.FindByName("SettingsBkgr"));
}

// The key starts with an older game at turn 3. Reading it back with the default "unset" tells an
// emptied key from a missing one: pressing Play must store an empty text.
TEST(Menu, PlayAlwaysStartsANewGame)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::LoadedLevelKey, Cells + "%3%Old");
    GameWorld game(store);
    game.Run("press PlayButton");
    EXPECT_EQ(store.ReadText(duochess::LoadedLevelKey, "unset"), "");
    EXPECT_EQ(game.world.SceneName(), "Chess");
}

// Slot 7 holds text that is no record, yet it counts as filled, so a player can get rid of it. A
// second press of the same button has to undo everything the first one did, label included.
TEST(Menu, TheEditButtonShowsDeleteButtonsOfFilledSlotsOnly)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::SavedGameKey(1), Cells + "%0%One%0");
    store.WriteText(duochess::SavedGameKey(7), "not a record");
    GameWorld game(store);
    auto& label = *game.Object("EditSavesButton/Label").Get<duo::Label>();
    EXPECT_EQ(label.Text, "Edit Saves");
    game.Run("press Page2Button; wait 0.4");
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FALSE(DeleteShown(game, slot)) << slot;

    // Counted from here, after the page button was pressed, so only the edit button's own
    // vibrations are measured.
    int vibrations = game.world.Vibrations();
    game.Run("press EditSavesButton");
    EXPECT_EQ(label.Text, "Stop Edit");
    EXPECT_EQ(game.world.Vibrations(), vibrations + 1);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(DeleteShown(game, slot), slot == 1 || slot == 7) << slot;

    game.Run("press EditSavesButton");
    EXPECT_EQ(label.Text, "Edit Saves");
    EXPECT_EQ(game.world.Vibrations(), vibrations + 2);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_FALSE(DeleteShown(game, slot)) << slot;
}

TEST(Menu, PageButtonsMoveThePagesAndTheIndicator)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    auto& holder = game.Object("PageHolder");
    auto& indicator = game.Object("PageIndicator");
    auto& tab1 = *game.Object("Page1Button/Label").Get<duo::Label>();
    auto& tab2 = *game.Object("Page2Button/Label").Get<duo::Label>();
    auto& menu = *game.world.FindInScene<MenuUI>();
    EXPECT_EQ(tab1.Color, menu.PageLabelActive);
    EXPECT_EQ(tab2.Color, menu.PageLabelIdle);

    game.Run("press Page2Button");
    // Half-way through the slide the indicator is between the two tabs.
    float x = holder.LocalPosition.x;
    EXPECT_LT(x, 0);
    EXPECT_GT(x, -1080);
    game.Run("wait 0.3");
    EXPECT_EQ(holder.LocalPosition, (duo::Vec3 {-1080, 0, 0}));
    // The slide has ended by now; the indicator and the label colours are read only after one more
    // frame.
    game.Run("frames 1");
    EXPECT_EQ(indicator.LocalPosition, game.Object("Page2Button").LocalPosition);
    EXPECT_EQ(tab2.Color, menu.PageLabelActive);
    EXPECT_EQ(tab1.Color, menu.PageLabelIdle);
    EXPECT_NE(game.Dump().find("page 2\n"), std::string::npos);
    // The swipe keeps its own resting place for the pages. A slide started by a button must move
    // that too, or the next drag would set out from the page that was left.
    auto& swipe = *holder.Get<PageSwipe>();
    EXPECT_EQ(swipe.panelLocation, (duo::Vec3 {-1080, 0, 0}));

    game.Run("press Page1Button; wait 0.4");
    EXPECT_EQ(holder.LocalPosition, (duo::Vec3 {0, 0, 0}));
    EXPECT_EQ(swipe.currentPage, 1);
    EXPECT_EQ(indicator.LocalPosition, game.Object("Page1Button").LocalPosition);
}

// A fifth of the 1080 units is 216, so 200 units fall short and the pages return, while 230 turn
// the page in either direction. The waits of 0.2 seconds outlast the snap, which lets the
// positions be compared exactly.
TEST(Menu, DraggingThePagesPastAFifthTurnsThePage)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    auto& holder = game.Object("PageHolder");
    game.Run("drag Page1/DecorativeBoard -200 0; wait 0.2");
    EXPECT_NE(game.Dump().find("page 1\n"), std::string::npos);
    EXPECT_EQ(holder.LocalPosition.x, 0);
    game.Run("drag Page1/DecorativeBoard -230 0; wait 0.2");
    EXPECT_NE(game.Dump().find("page 2\n"), std::string::npos);
    EXPECT_EQ(holder.LocalPosition.x, -1080);
    game.Run("drag SavedBoards 230 0; wait 0.2");
    EXPECT_NE(game.Dump().find("page 1\n"), std::string::npos);
    EXPECT_EQ(holder.LocalPosition.x, 0);
}

// A press that went through would empty the stored text and open the game scene, so the untouched
// "kept" and the scene name both show that none did. The 400 units are well past the 216 that turn
// a page.
TEST(Menu, ADragThatStartsOnAButtonMovesThePagesAndDoesNotPressIt)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::LoadedLevelKey, "kept");
    GameWorld game(store);
    auto& play = game.Object("PlayButton");
    game.Run("drag PlayButton -400 0; wait 0.4");
    EXPECT_EQ(game.world.SceneName(), "Menu");
    EXPECT_EQ(store.ReadText(duochess::LoadedLevelKey), "kept");
    EXPECT_EQ(game.Object("PageHolder").LocalPosition.x, -1080);
    // The button sprang back when the drag took the press over.
    EXPECT_EQ(play.LocalScale, (duo::Vec3 {1, 1, 1}));
}

TEST(Menu, TheDecorativeBoardTakesTheChosenTheme)
{
    duo::PreferencesStore store;
    store.WriteInt(duochess::SelectedColorKey, 3);
    GameWorld game(store);
    auto& board = game.Object("DecorativeBoard");
    // Reads the colour at the moment of the call, so the same lambda serves before and after the
    // theme changes.
    auto square = [&](int k) { return board.Child(k)->Get<duo::Image>()->Color; };
    EXPECT_EQ(square(0), Themes()[3].Colors.Sq2);
    EXPECT_EQ(square(1), Themes()[3].Colors.Sq1);
    // The scene is not reopened here: the board already on show has to take the new colours.
    // Squares whose row and column add up to an even number use Sq2: square 9 is row 1, column 1,
    // while square 8 is row 1, column 0 and uses Sq1.
    game.Run("press SettingsButton; wait 0.6; press Theme5; frames 1");
    EXPECT_EQ(square(0), Themes()[5].Colors.Sq2);
    EXPECT_EQ(square(9), Themes()[5].Colors.Sq2);
    EXPECT_EQ(square(8), Themes()[5].Colors.Sq1);
}

TEST(Menu, EveryButtonOfTheMenuSprings)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::SavedGameKey(4), Cells + "%0%One%0");
    GameWorld game(store);
    // Brings up the edit mode and the settings panel before counting. Every slot has a Delete
    // child, but only the one of filled slot 4 is in the expected sum, so hidden buttons are not
    // counted.
    game.Run("press Page2Button; wait 0.4; press EditSavesButton; press Page1Button; wait 0.4; press SettingsButton; wait 0.6");
    auto buttons = game.world.FindAllInScene<duo::Button>();
    // Play and settings, the page tabs, edit, ten plays, one delete, the
    // theme choices, the six clocks, the sound switch and the close button;
    // the dimmed background is no button to the eye and does not spring.
    EXPECT_EQ(buttons.size(), 2 + 2 + 1 + 10 + 1 + Themes().size() + 6 + 1 + 1 + 1);
    for (duo::Button* button : buttons) {
        if (button->Owner().Name == "Dim")
            continue;
        EXPECT_TRUE(button->Get<ButtonPressAnimation>()) << button->Owner().Name;
    }
}

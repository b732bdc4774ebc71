#include <string>

#include <gtest/gtest.h>

#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/ClockChoice.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/SoundToggle.h"
#include "MenuFixture.h"
#include "Platform/Outline.h"
#include "TestStore.h"

using namespace duochess;
using namespace duochess::test;

namespace {

Settings& Choice(GameWorld& game, int theme)
{
    return *game.Object("Theme" + std::to_string(theme)).Get<Settings>();
}

// Which choices show the edge of the chosen one (opaque green, further out)
// and its warmer face; every other must show the idle edge and face.
std::vector<int> Highlighted(GameWorld& game)
{
    std::vector<int> chosen;
    for (int theme = 0; theme < static_cast<int>(Themes().size()); ++theme) {
        Settings& choice = Choice(game, theme);
        auto& outline = *choice.Get<duo::Outline>();
        EXPECT_TRUE(choice.Face) << theme;
        if (!choice.Face)
            continue;
        if (outline.Color == duo::Color {0, 1, 0, 1} && outline.Offset == duo::Vec2 {6, -6}) {
            chosen.push_back(theme);
            EXPECT_EQ(choice.Face->Color, choice.SelectedFace) << theme;
        } else {
            EXPECT_TRUE((outline.Color == duo::Color {0, 0, 0, 1} && outline.Offset == duo::Vec2 {4, -4})) << theme;
            EXPECT_EQ(choice.Face->Color, choice.IdleFace) << theme;
        }
    }
    EXPECT_NE(Choice(game, 0).SelectedFace, Choice(game, 0).IdleFace);
    return chosen;
}

}

TEST(Settings, TheChoicesAreTheThemesInOrder)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press SettingsButton; wait 0.6");
    const auto& list = *game.Object("Theme0").Parent();
    EXPECT_FALSE(list.Child(0)->Get<Settings>());
    EXPECT_TRUE(list.FindChild("Selected"));
    for (size_t k = 0; k < Themes().size(); ++k) {
        auto& choice = game.Object("Theme" + std::to_string(k));
        EXPECT_EQ(choice.ChildIndex(), static_cast<int>(k) + 1);
        EXPECT_EQ(choice.Get<Settings>()->Index(), static_cast<int>(k));
        EXPECT_EQ(choice.FindChild("Label")->Get<duo::Label>()->Text, Themes()[k].Name);
        // The swatch shows the theme's two square colours.
        auto* swatch = choice.FindChild("Swatch");
        EXPECT_EQ(swatch->Child(0)->Get<duo::Image>()->Color, Themes()[k].Colors.Sq2);
        EXPECT_EQ(swatch->Child(1)->Get<duo::Image>()->Color, Themes()[k].Colors.Sq1);
    }
}

TEST(Settings, ThePanelSlidesDownOverADimmedBackgroundAndBackUp)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    auto& menu = *game.world.FindInScene<MenuUI>();
    auto& panel = *menu.SettingsImage;
    game.Run("press SettingsButton");
    EXPECT_TRUE(menu.SettingsBkgr->IsShownLocally());
    game.Run("wait 0.5");
    EXPECT_EQ(panel.LocalPosition, MenuUI::SettingsOpenPosition);
    EXPECT_FLOAT_EQ(menu.SettingsDim->Color.a, menu.DimAlpha);

    game.Run("press SettingsCloseButton; wait 0.4");
    EXPECT_TRUE(menu.SettingsBkgr->IsShownLocally());
    game.Run("wait 0.15");
    EXPECT_EQ(panel.LocalPosition, MenuUI::SettingsClosedPosition);
    EXPECT_FALSE(menu.SettingsBkgr->IsShownLocally());

    // Opened again while it closes (the dimmed background catches presses,
    // so only code can do this): it stays open.
    game.Run("press SettingsButton; wait 0.6; press SettingsCloseButton; wait 0.2");
    menu.OpenSettings();
    game.Run("wait 1");
    EXPECT_TRUE(menu.SettingsBkgr->IsShownLocally());
    EXPECT_EQ(panel.LocalPosition, MenuUI::SettingsOpenPosition);

    // A press beside the panel closes it; a press on it does not.
    game.Run("press SettingsImage/Card; wait 0.6");
    EXPECT_TRUE(menu.SettingsBkgr->IsShownLocally());
    game.world.PointerDown({0, 850});
    game.world.PointerUp({0, 850});
    game.Run("wait 0.6");
    EXPECT_FALSE(menu.SettingsBkgr->IsShownLocally());
}

TEST(Settings, ChoosingAThemeStoresAndHighlightsIt)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press SettingsButton; wait 0.6");
    auto& marker = game.Object("Themes/Selected");
    EXPECT_EQ(Highlighted(game), std::vector<int> {0});
    EXPECT_EQ(marker.LocalPosition, game.Object("Theme0").LocalPosition);

    game.Run("press Theme2");
    EXPECT_EQ(store.ReadInt(duochess::SelectedColorKey, -1), 2);
    EXPECT_EQ(Highlighted(game), std::vector<int> {2});
    EXPECT_EQ(marker.LocalPosition, game.Object("Theme2").LocalPosition);
    EXPECT_NE(game.Dump().find("theme 2\n"), std::string::npos);

    // The choice is kept across a restart.
    GameWorld restarted(store);
    restarted.Run("press SettingsButton; wait 0.6");
    EXPECT_EQ(Highlighted(restarted), std::vector<int> {2});
}

TEST(Settings, AStoredThemeThatNamesNoChoiceShowsTheFirst)
{
    for (int stored : {-1, static_cast<int>(Themes().size()), 1 << 30, 2147483647}) {
        duo::PreferencesStore store;
        store.WriteInt(duochess::SelectedColorKey, stored);
        GameWorld game(store);
        game.Run("press SettingsButton; wait 0.6");
        EXPECT_EQ(Highlighted(game), std::vector<int> {0}) << stored;
        EXPECT_EQ(store.ReadInt(duochess::SelectedColorKey), stored);
    }
}

// The clock row and the sound switch: no clock and sound on at first; a press
// stores its choice and lights it; a choice that is not stored leaves the
// stored one lit and says why.
TEST(Settings, TheClockAndTheSoundSwitchAreStoredAndShown)
{
    storetest::TestStore store;
    GameWorld game(store);
    game.Run("press SettingsButton; wait 0.6; frames 1");
    auto lit = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 6; ++k) {
            auto& choice = *game.Object("Clock" + std::to_string(k)).Get<ClockChoice>();
            if (choice.Face->Color == choice.SelectedFace)
                shown.push_back(k);
        }
        return shown;
    };
    auto& toggle = *game.Object("SoundToggle").Get<SoundToggle>();
    EXPECT_EQ(lit(), std::vector<int> {0});
    EXPECT_EQ(toggle.T_State->Text, "On");
    const char* names[6] = {"Off", "1+0", "3+2", "5+0", "10+0", "15+10"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(game.Object("Clock" + std::to_string(k)).FindChild("Label")->Get<duo::Label>()->Text, names[k]);

    game.Run("press Clock4; press SoundToggle; frames 1");
    EXPECT_EQ(store.ReadInt(ClockKey, -1), 4);
    EXPECT_EQ(store.ReadInt(SoundKey, -1), 0);
    EXPECT_EQ(lit(), std::vector<int> {4});
    EXPECT_EQ(toggle.T_State->Text, "Off");
    EXPECT_EQ(toggle.Knob->LocalPosition, toggle.KnobOff);

    store.Refusal = "the browser's storage for this page is full";
    game.Run("press Clock2; frames 1");
    EXPECT_EQ(store.ReadInt(ClockKey, -1), 4);
    EXPECT_EQ(lit(), std::vector<int> {4});
    EXPECT_EQ(game.DumpLine("notice"), "The clock was not kept: the browser's storage for this page is full.");
    game.Run("press Notice; press SoundToggle; frames 1");
    EXPECT_EQ(store.ReadInt(SoundKey, -1), 0);
    EXPECT_EQ(game.DumpLine("notice"), "The sound setting was not kept: the browser's storage for this page is full.");

    store.Refusal.clear();
    game.Run("press Notice; press SoundToggle; frames 1");
    EXPECT_EQ(store.ReadInt(SoundKey, -1), 1);
    EXPECT_EQ(toggle.T_State->Text, "On");
    // Turned on, it plays a move's sound to say so.
    EXPECT_EQ(game.DumpLine("sound"), "move");
}

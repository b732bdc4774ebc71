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
// Searches the open scene on each call and dereferences the result unchecked, so it needs the game
// scene. Once a save has led to the menu there is no manager to ask; the tests read the
// preferences and the scene's name instead.
duochess::GameManager& Manager(ChessGame& game) { return *game.world.FindInScene<duochess::GameManager>(); }
std::string Shown(ChessGame& game) { return Manager(game).T_Text->Text; }
}

// Slot counts from 0 and the text shows Slot + 1. Both ends hold without wrapping: Minus at 0
// stays at 0, and twelve calls of Plus stop at 9, shown as "10".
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

// Follows a save from the button to the stored text. The scene changes on success, so what the
// panel holds is checked before the confirm button is pressed.
TEST(GameManager, SavesIntoTheChosenSlotAndGoesToTheMenu)
{
    ChessGame game("", 3);
    bool menu_built = false;
    game.world.RegisterScene("Menu", [&](duo::World& w) {
        menu_built = true;
        w.CreateRoot("MenuCanvas");
    });
    game.Play("e2e4 e7e5");
    // Taken before the save, since the board goes with the scene.
    std::string position = game.Record();
    game.Press("SaveButton");
    game.Wait(0.3);
    EXPECT_FLOAT_EQ(Manager(game).SaveBoard->LocalScale.x, 1);
    // Three steps from slot 0 lead to slot 3. The game was also opened with 3 as its selected
    // colour, so both numbers are 3 in this test.
    for (int i = 0; i < 3; ++i)
        game.Press("PlusButton");
    game.Press("SaveNameInput");
    game.Run("type My 100% game");
    // The percent sign separates the fields of a saved game, so the name field drops it as it is
    // typed: a name that kept it would add a field to the stored text.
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
    // From here the store turns writes down with this reason. The old save had to be written
    // first.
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
    // The store's reason is put into the sentence as it stands, with the full stop added after it.
    EXPECT_EQ(notice->ShownText(), "The game was not saved: there is no space left on the disk.");
    // The save panel faces White, who pressed it.
    EXPECT_FALSE(notice->FacesFarPlayer());
    // After e2e4 it is Black's turn, yet the notice lies at the near place: its side follows the
    // panel and not the turn.
    EXPECT_EQ(notice->Card->LocalPosition.y, notice->NearPlace.y);

    // With the refusal gone the same press succeeds without typing again, which shows that the
    // failed try kept the name and the slot.
    game.prefs.Refusal.clear();
    game.Press("SaveConfirmButton");
    EXPECT_EQ(game.prefs.ReadText(duochess::SavedGameKey(0)), position + "%Evening%0");
    EXPECT_EQ(game.world.SceneName(), "Menu");
}

// The panel stays open and the slot's key is not created at all, not even with an empty name in
// it.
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
    // The odd turn number makes it Black's move, so e8d7 is legal. The restart must bring back
    // this position and turn, not a new game.
    Position position = Position::FromPieces("Ke1 Ra1 ke8", 3);
    ChessGame game(position);
    game.Play("e8d7");
    // The count is compared with exactly one more, so a restart that opened the scene twice would
    // fail.
    long loads = game.world.ScenesOpened();
    game.Press("RestartButton");
    game.Frames(2);
    EXPECT_EQ(game.world.ScenesOpened(), loads + 1);
    EXPECT_EQ(game.Record(), position.Text());
    EXPECT_EQ(game.Dump()["history"], "0");
    // No menu scene in this world: leaving is refused with a log line.
    game.Press("ExitButton");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    // ChessGame clears the log when it is made, so the line counted here comes from this game.
    EXPECT_GE(duo::Log::Count("There is no scene named \"Menu\"; staying on \"Chess\"."), 1);
}

// The panel says what saving does to the chosen slot, following the slot.
TEST(GameManager, TheSavePanelSaysWhatSavingDoesToTheChosenSlot)
{
    ChessGame game;
    // Slots 1 to 4 hold a good save, text that is no save, a save with a name too long for the
    // line, and a number where text belongs; slot 0 stays empty. The long name is cut and ends in
    // an ellipsis, and the last kind is reported like the damaged one.
    game.prefs.WriteText(duochess::SavedGameKey(1), Position::Initial().Text() + "%Sunday game%0");
    game.prefs.WriteText(duochess::SavedGameKey(2), "damaged");
    game.prefs.WriteText(duochess::SavedGameKey(3), Position::Initial().Text() + "%" + std::string(20, 'W') + "%0");
    game.prefs.WriteInt(duochess::SavedGameKey(4), 7);
    auto& manager = Manager(game);
    game.Press("SaveButton");
    game.Wait(0.3);
    const char* hints[] = {"An empty slot", "Saving replaces \u201CSunday game\u201D",
        "Saving replaces a save that cannot be read",
        "Saving replaces \u201CWWWWWWWWWWWWWWWW\u2026\u201D", "Saving replaces a save that cannot be read"};
    // The hint is read before each press of plus, so the first pass checks the slot the panel
    // opens with and the others check that the line follows the slot.
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(manager.Slot, slot);
        EXPECT_EQ(manager.T_SlotHint->Text, hints[slot]) << slot;
        EXPECT_TRUE(manager.T_SlotHint->Owner().IsShown());
        game.Press("PlusButton");
    }
}

// A refused character says why it did not appear, for a moment, in the slot's
// line; an empty name dims the save button, which still saves nothing.
TEST(GameManager, TheNameFieldSaysWhyACharacterDidNotAppearAndEnterSaves)
{
    ChessGame game;
    auto& manager = Manager(game);
    game.Play("e2e4");
    game.Press("SaveButton");
    game.Wait(0.3);
    game.Frames(1);
    // With no name typed, the button's face has its waiting colour, and the field shows "Name" in
    // the placeholder colour. Both colours change as soon as a character is accepted.
    duo::Color dimmed = manager.SaveConfirmFace->Color;
    EXPECT_EQ(dimmed, manager.SaveWaiting);
    EXPECT_EQ(manager.SavedBoardName->TextLabel->Text, "Name");
    duo::Color placeholder = manager.SavedBoardName->TextLabel->Color;
    EXPECT_EQ(placeholder, *manager.SavedBoardName->PlaceholderColor);

    game.Run("press SaveNameInput; type 50%");
    EXPECT_EQ(manager.SavedBoardName->Text, "50");
    // The two hints share a place, so one is hidden while the other shows: the refusal takes over,
    // and the slot's line returns after NameHintSeconds. The extra 0.1 carries the wait past that
    // moment.
    EXPECT_TRUE(manager.T_NameHint->Owner().IsShown());
    EXPECT_EQ(manager.T_NameHint->Text, "\u201C%\u201D cannot be part of a name");
    EXPECT_FALSE(manager.T_SlotHint->Owner().IsShown());
    EXPECT_EQ(manager.SaveConfirmFace->Color, manager.SaveReady);
    EXPECT_NE(manager.SavedBoardName->TextLabel->Color, placeholder);
    game.Wait(manager.NameHintSeconds + 0.1);
    EXPECT_FALSE(manager.T_NameHint->Owner().IsShown());
    EXPECT_TRUE(manager.T_SlotHint->Owner().IsShown());

    // Characters are refused one by one, not the whole input: the field fills up to 24 and the
    // rest are dropped.
    game.Run("type " + std::string(30, 'x'));
    EXPECT_EQ(manager.T_NameHint->Text, "A name has at most 24 characters");
    EXPECT_EQ(manager.SavedBoardName->Text.size(), 24u);

    // Backspace to nothing: Enter saves nothing and the panel stays.
    for (int k = 0; k < 24; ++k)
        game.Run("key backspace");
    game.Frames(1);
    EXPECT_EQ(manager.SaveConfirmFace->Color, manager.SaveWaiting);
    game.Run("key enter");
    EXPECT_FALSE(game.prefs.Contains(duochess::SavedGameKey(0)));
    EXPECT_TRUE(manager.SavePanel->IsShownLocally());
    // With a name, Enter in the field saves as the button does.
    game.Run("press SaveNameInput; type Kings; key enter; frames 2");
    // This world has no menu scene, so the game stays open after the save and its record can still
    // be compared with the stored text.
    EXPECT_EQ(game.prefs.ReadText(duochess::SavedGameKey(0)), game.Record() + "%Kings%0");
}

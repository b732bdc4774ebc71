#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scenes/Style.h"
#include "Assets/Scenes/Themes.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "MenuFixture.h"
#include "Platform/FilePreferences.h"
#include "Platform/Image.h"
#include "PrefsFiles.h"
#include "TestStore.h"

using duochess::SavedBoard;
using namespace duochess::test;

namespace {

std::string CellText(const std::vector<int>& codes)
{
    std::string text;
    for (int code : codes)
        text += std::to_string(code);
    return text;
}

// Kings on e1 and e8, a black rook on a1, a white rook on h1, a black pawn on
// b2. The rook gives check, so the slots below are saved with White to move.
std::vector<int> Position()
{
    std::vector<int> codes(64, 0);
    codes[4] = 6;
    codes[60] = -6;
    codes[0] = -4;
    codes[7] = 4;
    codes[9] = -1;
    return codes;
}

const std::string Cells = CellText(Position());

SavedBoard& Entry(GameWorld& game, int slot)
{
    return *game.Object("SavedBoards/Slot" + std::to_string(slot)).Get<SavedBoard>();
}

duo::Image& MiniSquare(SavedBoard& entry, int square) { return *entry.G_Board->Child(square)->Get<duo::Image>(); }
// The image of the piece on a miniature's square; a square no piece has
// stood on has none.
duo::Image* MiniPiece(SavedBoard& entry, int square)
{
    duo::SceneObject* holder = entry.G_Board->Child(square)->FindChild("Image");
    return holder ? holder->Get<duo::Image>() : nullptr;
}

duo::PictureRef PieceOn(SavedBoard& entry, int square)
{
    duo::Image* piece = MiniPiece(entry, square);
    return piece ? piece->Picture : nullptr;
}

int PiecesShown(SavedBoard& entry)
{
    int shown = 0;
    for (int square = 0; square < entry.G_Board->ChildCount(); ++square)
        shown += PieceOn(entry, square) != nullptr;
    return shown;
}

}

TEST(SlotRecord, NamesAreShownSafelyAndShortened)
{
    const std::vector<std::tuple<std::string, size_t, std::string>> cases {
        {"Short", 12, "Short"},
        {"A rather long name", 8, "A rather\u2026"},
        {"Exactly", 7, "Exactly"},
        {"\u00c4rger \u00fcber \u00d6l", 5, "\u00c4rger\u2026"},
        {"two\nlines", 20, "two\ufffdlines"},
        {"bad \xff byte", 20, "bad \ufffd byte"},
    };
    for (const auto& [name, max, shown] : cases)
        EXPECT_EQ(SavedBoard::DisplayName(name, max), shown) << name;
}

TEST(SavedGamesList, OnlyTheFilledSlotShowsItsNameAndPosition)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::SavedGameKey(3), Cells + "%6%Sunday game%2");
    store.WriteInt(duochess::SelectedColorKey, 5);
    GameWorld game(store);
    const auto& pictures = duochess::style::PiecePictures();
    const auto& theme = duochess::Themes()[2].Colors;

    SavedBoard& filled = Entry(game, 3);
    EXPECT_EQ(filled.T_Name->Text, "Sunday game");
    EXPECT_EQ(filled.Turn, 6);
    EXPECT_EQ(PiecesShown(filled), 5);
    // Drawn in the theme it was saved with, whatever is chosen now.
    EXPECT_EQ(MiniSquare(filled, 0).Color, theme.Sq2);
    EXPECT_EQ(MiniSquare(filled, 1).Color, theme.Sq1);
    EXPECT_EQ(MiniSquare(filled, 8).Color, theme.Sq1);
    EXPECT_EQ(MiniSquare(filled, 9).Color, theme.Sq2);
    EXPECT_EQ(PieceOn(filled, 0), pictures[9]); // black rook
    EXPECT_EQ(PieceOn(filled, 7), pictures[3]); // white rook
    EXPECT_EQ(PieceOn(filled, 9), pictures[6]); // black pawn
    EXPECT_EQ(PieceOn(filled, 4), pictures[5]);
    EXPECT_EQ(PieceOn(filled, 60), pictures[11]);
    ASSERT_NE(MiniPiece(filled, 0), nullptr);
    EXPECT_FLOAT_EQ(MiniPiece(filled, 0)->Owner().Width, pictures[9]->NativeWidth / 5.5f);
    EXPECT_FLOAT_EQ(MiniPiece(filled, 0)->Owner().Height, pictures[9]->NativeHeight / 5.5f);
    EXPECT_EQ(MiniPiece(filled, 0)->Color, (duo::Color {1, 1, 1, 1}));
    EXPECT_TRUE(filled.IsPlayable());
    EXPECT_TRUE(filled.G_PlayReady->IsShownLocally());
    EXPECT_FALSE(filled.G_Empty->IsShownLocally());

    // The page comes into view: every slot shows its miniature, an empty
    // one in the first theme (faintly, under its veil).
    game.Run("press Page2Button; frames 2");
    const auto& first = duochess::Themes()[0].Colors;
    for (int slot = 0; slot < 10; ++slot) {
        SavedBoard& entry = Entry(game, slot);
        ASSERT_EQ(entry.G_Board->ChildCount(), 64) << slot;
        const auto& colors = slot == 3 ? theme : first;
        for (int square : {0, 1, 8, 9, 63}) {
            int row = square / 8, column = square % 8;
            EXPECT_EQ(MiniSquare(entry, square).Color, (row + column) % 2 == 0 ? colors.Sq2 : colors.Sq1) << slot;
        }
        EXPECT_TRUE(MiniSquare(entry, 9).Owner().IsShown()) << slot;
    }
    EXPECT_EQ(MiniSquare(filled, 9).Owner().LocalPosition.x, MiniSquare(Entry(game, 0), 9).Owner().LocalPosition.x);
    EXPECT_EQ(MiniSquare(filled, 9).Owner().Width, MiniSquare(Entry(game, 0), 9).Owner().Width);

    for (int slot = 0; slot < 10; ++slot) {
        if (slot == 3)
            continue;
        SavedBoard& empty = Entry(game, slot);
        EXPECT_EQ(empty.T_Name->Text, "Empty") << slot;
        EXPECT_EQ(PiecesShown(empty), 0) << slot;
        EXPECT_FALSE(empty.IsPlayable()) << slot;
        EXPECT_FALSE(empty.G_PlayReady->IsShownLocally()) << slot;
        EXPECT_TRUE(empty.G_Empty->IsShownLocally()) << slot;
        game.Run("press SavedBoards/Slot" + std::to_string(slot) + "/Play");
    }
    EXPECT_EQ(game.world.SceneName(), "Menu");
    EXPECT_FALSE(store.Contains(duochess::LoadedLevelKey));
    EXPECT_NE(game.Dump().find("slot 3 Sunday game\n"), std::string::npos);
}

TEST(SavedGamesList, PlayingASlotHandsItsGameToTheGameScene)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::LoadedLevelKey, "");
    store.WriteText(duochess::SavedGameKey(6), Cells + "%6%Sunday game%2");
    GameWorld game(store);
    game.Run("press Page2Button; wait 0.4; press SavedBoards/Slot6/Play");
    EXPECT_EQ(store.ReadText(duochess::LoadedLevelKey), Cells + "%6%Sunday game");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_EQ(game.DumpLine("record"), Cells + "%6");
}

TEST(SavedGamesList, DeletingASlotEmptiesItForGood)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::SavedGameKey(5), Cells + "%6%Sunday game%2");
    store.WriteText(duochess::SavedGameKey(8), Cells + "%2%Other%0");
    {
        GameWorld game(store);
        SavedBoard& entry = Entry(game, 5);
        game.Run("press Page2Button; wait 0.4; press EditSavesButton");
        int vibrations = game.world.Vibrations();
        game.Run("press SavedBoards/Slot5/Delete");
        EXPECT_EQ(game.world.Vibrations(), vibrations + 1);
        EXPECT_TRUE(store.Contains(duochess::SavedGameKey(5)));
        EXPECT_EQ(store.ReadText(duochess::SavedGameKey(5), "unset"), "");
        EXPECT_EQ(entry.T_Name->Text, "Empty");
        EXPECT_EQ(entry.Name, "Empty");
        EXPECT_EQ(PiecesShown(entry), 0);
        EXPECT_EQ(MiniSquare(entry, 0).Color, duochess::Themes()[0].Colors.Sq2);
        EXPECT_EQ(MiniSquare(entry, 1).Color, duochess::Themes()[0].Colors.Sq1);
        EXPECT_FALSE(entry.B_DeleteSave->Owner().IsShownLocally());
        EXPECT_FALSE(entry.G_PlayReady->IsShownLocally());
        EXPECT_TRUE(entry.G_Empty->IsShownLocally());
        game.Run("press SavedBoards/Slot5/Play");
        EXPECT_EQ(game.world.SceneName(), "Menu");
        EXPECT_FALSE(store.Contains(duochess::LoadedLevelKey));
        // The other slot is untouched and its delete button still shows.
        EXPECT_TRUE(Entry(game, 8).B_DeleteSave->Owner().IsShownLocally());
    }
    GameWorld restarted(store);
    EXPECT_EQ(Entry(restarted, 5).T_Name->Text, "Empty");
    EXPECT_FALSE(Entry(restarted, 5).IsFilled());
    std::string dump = restarted.Dump();
    EXPECT_EQ(dump.find("slot 5"), std::string::npos) << dump;
    EXPECT_NE(dump.find("slot 8 Other"), std::string::npos) << dump;
}

TEST(SavedGamesList, ADamagedSlotSaysSoAndKeepsItsText)
{
    const std::vector<std::string> damaged {
        Cells + "%3%Game",
        Cells + "%7%Game%0", // Black to move, with White left in check: the game would refuse it
        "hello%world",
        std::string(100000, '-'),
        Cells.substr(2) + "%12345678901234567890%" + std::string(5000, 'n') + "%9",
    };
    for (const std::string& raw : damaged) {
        duo::PreferencesStore store;
        store.WriteText(duochess::SavedGameKey(2), raw);
        store.WriteText(duochess::LoadedLevelKey, "before");
        {
            GameWorld game(store);
            SavedBoard& entry = Entry(game, 2);
            EXPECT_TRUE(entry.IsDamaged());
            EXPECT_EQ(entry.T_Name->Text, entry.DamagedText);
            EXPECT_TRUE(entry.G_Damaged->IsShownLocally());
            EXPECT_FALSE(entry.G_Empty->IsShownLocally());
            EXPECT_FALSE(entry.G_PlayReady->IsShownLocally());
            EXPECT_EQ(PiecesShown(entry), 0);
            EXPECT_EQ(LogLines("Save slot 3 holds a record that cannot be read"), 1);
            game.Run("press Page2Button; wait 0.4; press SavedBoards/Slot2/Play; frames 3");
            EXPECT_EQ(game.world.SceneName(), "Menu");
            EXPECT_EQ(store.ReadText(duochess::LoadedLevelKey), "before");
            EXPECT_NE(game.Dump().find("damaged 2\n"), std::string::npos);
            // The edit mode offers to delete it.
            game.Run("press EditSavesButton");
            EXPECT_TRUE(entry.B_DeleteSave->Owner().IsShownLocally());
        }
        EXPECT_EQ(store.ReadText(duochess::SavedGameKey(2)), raw);
        GameWorld again(store);
        EXPECT_TRUE(Entry(again, 2).IsDamaged());
        again.Run("press Page2Button; wait 0.4; press EditSavesButton; press SavedBoards/Slot2/Delete");
        EXPECT_EQ(store.ReadText(duochess::SavedGameKey(2), "unset"), "");
        EXPECT_FALSE(Entry(again, 2).IsDamaged());
        EXPECT_FALSE(Entry(again, 2).G_Damaged->IsShownLocally());
        EXPECT_EQ(Entry(again, 2).T_Name->Text, "Empty");
    }
}

TEST(SavedGamesList, AThemeThisGameDoesNotHaveShowsTheFirstAndStillPlays)
{
    duo::PreferencesStore store;
    store.WriteText(duochess::SavedGameKey(0), Cells + "%4%Old theme%" + std::to_string(duochess::Themes().size()));
    GameWorld game(store);
    SavedBoard& entry = Entry(game, 0);
    EXPECT_FALSE(entry.IsDamaged());
    EXPECT_EQ(entry.ColorTheme, 0);
    EXPECT_EQ(MiniSquare(entry, 0).Color, duochess::Themes()[0].Colors.Sq2);
    game.Run("press Page2Button; wait 0.4; press SavedBoards/Slot0/Play");
    EXPECT_EQ(store.ReadText(duochess::LoadedLevelKey), Cells + "%4%Old theme");
    EXPECT_EQ(game.world.SceneName(), "Chess");
}

// A delete can be taken back while its undo control shows: the slot is put
// back as it was, in the store and on the list; once the control has gone the
// slot stays empty.
TEST(SavedGamesList, ADeleteCanBeUndoneForFiveSecondsAndIsThenForGood)
{
    duo::PreferencesStore store;
    const std::string record = Cells + "%6%Sunday game%2";
    store.WriteText(duochess::SavedGameKey(5), record);
    store.WriteText(duochess::SavedGameKey(7), "damaged text");
    GameWorld game(store);
    SavedBoard& entry = Entry(game, 5);
    game.Run("press Page2Button; wait 0.4; press EditSavesButton; press SavedBoards/Slot5/Delete; wait 4.5");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(5), "unset"), "");
    EXPECT_TRUE(entry.OffersUndo());
    EXPECT_EQ(entry.T_Name->Text, "Empty");
    game.Run("press SavedBoards/Slot5/UndoDeleteButton");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(5)), record);
    EXPECT_FALSE(entry.OffersUndo());
    EXPECT_FALSE(entry.B_UndoDelete->Owner().IsShownLocally());
    EXPECT_EQ(entry.T_Name->Text, "Sunday game");
    EXPECT_EQ(PiecesShown(entry), 5);
    EXPECT_EQ(MiniSquare(entry, 0).Color, duochess::Themes()[2].Colors.Sq2);
    EXPECT_TRUE(entry.IsPlayable());
    // Still in the edit mode: its delete button is back.
    EXPECT_TRUE(entry.B_DeleteSave->Owner().IsShownLocally());

    // A damaged slot comes back damaged, with its text as it was.
    game.Run("press SavedBoards/Slot7/Delete; press SavedBoards/Slot7/UndoDeleteButton");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(7)), "damaged text");
    EXPECT_TRUE(Entry(game, 7).IsDamaged());

    game.Run("press SavedBoards/Slot5/Delete; wait 5.1");
    EXPECT_FALSE(entry.OffersUndo());
    EXPECT_FALSE(entry.B_UndoDelete->Owner().IsShownLocally());
    EXPECT_EQ(game.runner.TryResolve("SavedBoards/Slot5/UndoDeleteButton"), nullptr);
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(5), "unset"), "");
    GameWorld restarted(store);
    EXPECT_FALSE(Entry(restarted, 5).IsFilled());
}

TEST(SavedGamesList, AnUndoThatIsNotStoredSaysWhyAndCanBeTriedAgain)
{
    storetest::TestStore store;
    const std::string record = Cells + "%6%Sunday game%2";
    store.WriteText(duochess::SavedGameKey(2), record);
    GameWorld game(store);
    game.Run("press Page2Button; wait 0.4; press EditSavesButton; press SavedBoards/Slot2/Delete");
    store.Refusal = "the folder is read-only";
    game.Run("press SavedBoards/Slot2/UndoDeleteButton");
    EXPECT_EQ(game.DumpLine("notice"), "The saved game was not put back: the folder is read-only.");
    EXPECT_TRUE(Entry(game, 2).OffersUndo());
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(2), "unset"), "");
    store.Refusal.clear();
    game.Run("press SavedBoards/Slot2/UndoDeleteButton");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(2)), record);
}

// Two copies of the game on one file: one deletes a slot, the other saves into
// it, and the first one's undo keeps that save, says so, and shows it.
TEST(SavedGamesList, UndoingADeleteKeepsTheSaveAnotherCopyMadeMeanwhile)
{
    prefstest::TempDir dir;
    std::string path = dir / "prefs.json";
    const std::string mine = Cells + "%6%Sunday game%2";
    const std::string theirs = Cells + "%6%fromB%0";
    ASSERT_TRUE(duo::FilePreferences(path).WriteText(duochess::SavedGameKey(1), mine));
    duo::FilePreferences window(path);
    GameWorld game(window);
    game.Run("press Page2Button; wait 0.4; press EditSavesButton; press SavedBoards/Slot1/Delete");
    ASSERT_TRUE(duo::FilePreferences(path).WriteText(duochess::SavedGameKey(1), theirs));
    game.Run("press SavedBoards/Slot1/UndoDeleteButton");
    EXPECT_EQ(duo::FilePreferences(path).ReadText(duochess::SavedGameKey(1)), theirs);
    EXPECT_EQ(game.DumpLine("notice"), "Slot 2 was saved into again meanwhile, so the deleted game was not put back.");
    EXPECT_EQ(game.DumpLine("slot"), "1 fromB");
    EXPECT_FALSE(Entry(game, 1).OffersUndo());
    EXPECT_EQ(window.UnstoredWrites(), 0);
}

// The notice: what the players are told when a write does not stick or the
// saved data was found damaged, facing the player who acted, until tapped or
// for eight seconds.
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/Notice.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/SavedBoard.h"
#include "MenuFixture.h"
#include "Platform/FilePreferences.h"
#include "PrefsFiles.h"
#include "ReferenceChess.h"
#include "TestStore.h"

using namespace duochess::test;
using storetest::TestStore;
using Finding = duo::OpeningNews::Finding;

namespace {

// A readable record with White to move. Its position differs from the starting one, so a game
// opened from it cannot be taken for a new game.
const std::string Slot = reference::Position::FromPieces("Ke1 Rh1 ke8", 0).Text() + "%Evening%0";
// A reason as the store gives it, without a full stop; the notice puts its own sentence in front
// and the stop behind.
const char* Full = "there is no space left on the disk";

// Finds the slot afresh on each call, so it can be used again after the menu has been reopened.
duochess::SavedBoard& Entry(GameWorld& game, int slot)
{
    return *game.Object("SavedBoards/Slot" + std::to_string(slot)).Get<duochess::SavedBoard>();
}

}

// A clean opening says nothing, and only a refusal quotes the detail the store gives. The finding
// is told once a run: going to the game and back to the menu must not bring it up again.
TEST(Notice, TellsWhatOpeningTheStoreFoundOnceARun)
{
    struct Case {
        duo::OpeningNews News;
        std::string Text;
    };
    const std::vector<Case> cases {
        {{Finding::Clean, ""}, "none"},
        {{Finding::SomeUnreadable, ""}, "Some saved data could not be read and is left out; everything else is kept."},
        {{Finding::AllUnreadable, ""}, "The saved data could not be read, so the game starts afresh; the old file is kept."},
        {{Finding::Refused, "/home/a/prefs.json is a folder, not a file"},
            "Nothing can be saved: /home/a/prefs.json is a folder, not a file."},
    };
    for (const Case& c : cases) {
        TestStore store;
        // Must come before the game is built, as the first frame of the menu already shows the
        // notice.
        store.Found(c.News);
        GameWorld game(store);
        EXPECT_EQ(game.DumpLine("notice"), c.Text);
        game.Run("scene Chess; scene Menu");
        EXPECT_EQ(game.DumpLine("notice"), "none");
    }
}

TEST(Notice, GoesAwayWhenTappedOrAfterEightSeconds)
{
    TestStore store;
    store.Found({Finding::SomeUnreadable, ""});
    GameWorld tapped(store);
    ASSERT_NE(tapped.DumpLine("notice"), "none");
    tapped.Run("press Notice");
    EXPECT_EQ(tapped.DumpLine("notice"), "none");
    // In the game too, by the name the players' list of names gives it.
    TestStore full;
    full.Refusal = "there is no space left on the disk";
    GameWorld playing(full);
    playing.Run("press PlayButton; move e2e4");
    ASSERT_NE(playing.DumpLine("notice"), "none");
    playing.out.str("");
    playing.Run("names");
    EXPECT_NE(playing.out.str().find("\nname Notice\n"), std::string::npos) << playing.out.str();
    playing.Run("press Notice");
    EXPECT_EQ(playing.DumpLine("notice"), "none");

    TestStore other;
    other.Found({Finding::AllUnreadable, ""});
    GameWorld waited(other);
    waited.Run("wait 7.9");
    EXPECT_NE(waited.DumpLine("notice"), "none");
    waited.Run("wait 0.2");
    EXPECT_EQ(waited.DumpLine("notice"), "none");
}

// In the game the notice turns to the player whose control was pressed.
TEST(Notice, FacesThePlayerWhoPressed)
{
    TestStore store;
    GameWorld game(store);
    game.Run("scene Chess");
    // Looked up after the change of scene, so that this is the notice of the game scene and not
    // the menu's.
    auto* notice = game.world.FindInScene<duochess::Notice>();
    ASSERT_TRUE(notice);
    // The second argument is the control that was pressed, and it alone decides which way the card
    // turns. Black's button turns it upside down and moves it to the far place; telling White next
    // must replace the text and turn the same card back.
    duochess::Notice::Tell("For Black", &game.Object("UndoButtonBlack"));
    EXPECT_TRUE(notice->FacesFarPlayer());
    EXPECT_EQ(notice->Card->RotationZ, 180);
    EXPECT_EQ(notice->Card->LocalPosition.y, notice->FarPlace.y);
    duochess::Notice::Tell("For White", &game.Object("UndoButton"));
    EXPECT_FALSE(notice->FacesFarPlayer());
    EXPECT_EQ(notice->Card->RotationZ, 0);
    EXPECT_EQ(game.DumpLine("notice"), "For White");
    // Nothing on the board lies under it.
    EXPECT_NE(game.DumpLine("moves"), "");
}

TEST(SavedGamesList, ADeleteThatIsNotStoredLeavesTheSlotAndSaysWhy)
{
    TestStore store;
    store.WriteText(duochess::SavedGameKey(3), Slot);
    GameWorld game(store);
    store.Refusal = Full;
    game.Run("press Page2Button; wait 0.5; press EditSavesButton; press SavedBoards/Slot3/Delete");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(3)), Slot);
    EXPECT_TRUE(Entry(game, 3).IsPlayable());
    EXPECT_EQ(Entry(game, 3).T_Name->Text, "Evening");
    EXPECT_NE(game.Dump().find("slot 3 Evening\n"), std::string::npos);
    EXPECT_EQ(game.DumpLine("notice"), "The saved game was not deleted: there is no space left on the disk.");

    store.Refusal.clear();
    game.Run("press Notice; press SavedBoards/Slot3/Delete");
    EXPECT_EQ(store.ReadText(duochess::SavedGameKey(3), "absent"), "");
    EXPECT_EQ(game.DumpLine("notice"), "none");
}

TEST(Settings, AThemeThatIsNotStoredKeepsTheStoredOneAndSaysWhy)
{
    TestStore store;
    store.WriteInt(duochess::SelectedColorKey, 1);
    GameWorld game(store);
    store.Refusal = "the browser's storage for this page is full";
    game.Run("press SettingsButton; wait 0.6; press Theme3; frames 2");
    EXPECT_EQ(store.ReadInt(duochess::SelectedColorKey), 1);
    // The marker has to stay with the theme in the store, not go to the one that was pressed, or
    // the panel would promise colours that are lost at the next start.
    EXPECT_EQ(game.Object("Themes/Selected").LocalPosition, game.Object("Theme1").LocalPosition);
    EXPECT_EQ(game.DumpLine("notice"), "The board colours were not kept: the browser's storage for this page is full.");
}

// The game to open only has to reach the game scene, so a store that keeps
// nothing still lets the players start a game and open a saved one.
TEST(MenuToGame, GamesOpenThoughNothingCanBeStored)
{
    TestStore store;
    store.WriteText(duochess::SavedGameKey(2), Slot);
    GameWorld game(store);
    // From here each write fails, including that of the game to open, while slot 2 was stored
    // before and can still be read.
    store.Refusal = Full;
    game.Run("press PlayButton; frames 3");
    EXPECT_EQ(game.world.SceneName(), "Chess");
    EXPECT_EQ(game.DumpLine("record"), reference::Position::Initial().Text());
    game.Run("scene Menu; press Page2Button; wait 0.5; press SavedBoards/Slot2/Play; frames 3");
    // The text before "%Evening" is the cells and the turn, the form in which the game gives its
    // record. The failed writes raise no notice, because the players lose nothing by them.
    EXPECT_EQ(game.DumpLine("record"), Slot.substr(0, Slot.find("%Evening")));
    EXPECT_EQ(game.DumpLine("notice"), "none");
}

// A slot whose stored value is no text at all is damaged, not empty: the
// player sees that something was there, and may delete it.
TEST(SavedGamesList, AnUnreadableSlotShowsAsDamagedAndCanBeDeleted)
{
    // Two kinds of value that are no text: one the store cannot read at all and a number under a
    // slot's key. Both must be listed as damaged.
    TestStore store;
    store.HoldUnreadable(duochess::SavedGameKey(4));
    store.WriteInt(duochess::SavedGameKey(7), 5);
    GameWorld game(store);
    EXPECT_NE(game.Dump().find("damaged 7\n"), std::string::npos);
    EXPECT_TRUE(Entry(game, 7).IsDamaged());
    EXPECT_NE(game.Dump().find("damaged 4\n"), std::string::npos);
    EXPECT_TRUE(Entry(game, 4).IsDamaged());
    EXPECT_FALSE(Entry(game, 4).IsPlayable());
    game.Run("press Page2Button; wait 0.5; press EditSavesButton");
    // Stops the test here if the button is hidden, since pressing it would then prove nothing.
    ASSERT_TRUE(Entry(game, 4).B_DeleteSave->Owner().IsShown());
    game.Run("press SavedBoards/Slot4/Delete");
    EXPECT_EQ(game.Dump().find("damaged 4\n"), std::string::npos);
    // The delete has to clear the unreadable value from the store as well as the entry on show, or
    // the slot would be damaged again at the next start.
    EXPECT_FALSE(store.HoldsUnreadable(duochess::SavedGameKey(4)));
    EXPECT_EQ(Entry(game, 4).T_Name->Text, "Empty");
}

// Another program holds the preferences file's lock: the moves go on at once,
// the game in progress waits in memory, the players hear of it once the file
// has stayed busy for a while, and it is written, as it stands then, once the
// file is free.
TEST(Notice, AFileKeptBusyHoldsUpNoMoveAndIsWrittenOnceItIsFree)
{
    prefstest::TempDir dir;
    std::string path = dir / "prefs.json";
    duo::FilePreferences store(path);
    int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    GameWorld game(store);
    game.Run("press PlayButton; move e2e4; move e7e5");
    EXPECT_EQ(game.DumpLine("notice"), "none");
    EXPECT_EQ(game.DumpLine("history"), "2");
    EXPECT_FALSE(duo::FilePreferences(path).Contains(duochess::GameInProgressKey));
    game.Run("wait 3");
    EXPECT_EQ(game.DumpLine("notice"), "Another copy of the game is using the saved data: the changes are kept and saved "
                                       "as soon as it is free.");
    game.Run("move g1f3");
    ::flock(lock, LOCK_UN);
    ::close(lock);
    game.Run("wait 0.2");
    auto kept = duochess::KeptGame::Read(duo::FilePreferences(path).ReadText(duochess::GameInProgressKey));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Moves.size(), 3u);
    EXPECT_FALSE(store.HasWaitingWrites());
    EXPECT_EQ(store.UnstoredWrites(), 0);
}

// The game in progress: kept after every move, offered by the menu's Continue
// however the game was left, and played back so that every move can still be
// taken back.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/MenuUI.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Assets/Scripts/Pieces/Move.h"
#include "MenuFixture.h"
#include "Platform/Button.h"
#include "Platform/Label.h"
#include "ReferenceChess.h"
#include "TestStore.h"

using namespace duochess;
using namespace duochess::test;

namespace {

// A capture, a promotion that captures, then both castles, Black's first.
const std::string Game = "move e2e4; move d7d5; move e4d5; move c7c6; move d5c6; move g8f6; move c6b7; move b8d7; "
                          "move b7a8q; move e7e6; move g1f3; move f8c5; move f1e2; move e8g8; move e1g1";

// What a player sees of the game, and what taking moves back relies on.
struct Seen {
    std::string Record, Side, Trays, Offered, History, San;
    int Castle1 = -1, Castle2 = -1;
    std::vector<int> Promotions;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    out << seen.Record << " " << seen.Side << " trays " << seen.Trays << " history " << seen.History << " castles "
        << seen.Castle1 << "," << seen.Castle2 << " promotions";
    for (int turn : seen.Promotions)
        out << " " << turn;
    return out << " moves " << seen.Offered << " san " << seen.San;
}

Seen Look(GameWorld& game)
{
    std::map<std::string, std::string> lines;
    std::istringstream dump(game.Dump());
    for (std::string line; std::getline(dump, line);)
        lines[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    Seen seen;
    seen.Record = lines["record"];
    seen.Side = lines["side"];
    seen.Trays = lines["trays"];
    seen.Offered = lines["moves"];
    seen.History = lines["history"];
    seen.San = lines["san"];
    if (auto* history = game.world.FindInScene<Move>()) {
        seen.Castle1 = history->CastleMove1;
        seen.Castle2 = history->CastleMove2;
        seen.Promotions = history->PawnPromotionMoves;
    }
    return seen;
}

void Continue(GameWorld& game)
{
    ASSERT_EQ(game.DumpLine("resume"), "yes");
    game.Run("press ContinueButton; wait 0.3");
    ASSERT_EQ(game.world.SceneName(), "Chess");
}

}

// However the game is left, the next start offers it again as it stood.
TEST(ContinueGame, EveryWayOfLeavingKeepsTheGameAsItStood)
{
    struct Way {
        const char* What;
        std::string Script;
        bool Closes;        // the players come back to a new start of the game
        std::string Lands;  // a move still in flight when the game was left
    };
    const Way ways[] {
        {"Exit", "press ExitButton; wait 0.5", false, ""},
        {"Restart, then Exit before a move", "press RestartButton; wait 0.5; press ExitButton; wait 0.5", false, ""},
        {"saving it into a slot",
            "press SaveButton; wait 0.5; press SaveNameInput; type Kept; press SaveConfirmButton; wait 0.5", false, ""},
        {"closing the game", "", true, ""},
        {"closing it in the middle of a move", "press Board/Square55; press Board/Square47; frames 2", true,
            "move h7h6"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.What);
        Seen expected;
        {
            duo::PreferencesStore own;
            GameWorld played(own);
            played.Run("press PlayButton; " + Game + (way.Lands.empty() ? "" : "; " + way.Lands));
            expected = Look(played);
        }
        duo::PreferencesStore store;
        GameWorld game(store);
        game.Run("press PlayButton; " + Game);
        if (!way.Script.empty())
            game.Run(way.Script);
        std::unique_ptr<GameWorld> next;
        if (way.Closes)
            next = std::make_unique<GameWorld>(store);
        GameWorld& back = next ? *next : game;
        Continue(back);
        EXPECT_EQ(Look(back), expected);
    }
}

// Each move taken back after the game was continued restores the position
// before it, through a castle, a capture and a promotion, back to the start;
// and the game then plays them again as at first.
TEST(ContinueGame, TakingBackAfterContinuingWalksBackToTheStart)
{
    duo::PreferencesStore store;
    std::vector<Seen> before_each;
    {
        GameWorld game(store);
        game.Run("press PlayButton");
        std::istringstream steps(Game);
        for (std::string step; std::getline(steps, step, ';');) {
            before_each.push_back(Look(game));
            game.Run(step);
        }
        before_each.push_back(Look(game));
    }
    const Seen at_end = before_each.back();
    before_each.pop_back();
    GameWorld game(store);
    Continue(game);
    // A new game continued restarts as a new game.
    EXPECT_EQ(store.ReadText(LoadedLevelKey, "unset"), "");
    // Continued twice: the game kept after the first continuing is the same game.
    game.Run("press UndoButton; wait 0.6; press UndoButtonBlack; wait 0.6; press ExitButton; wait 0.5");
    Continue(game);
    EXPECT_EQ(Look(game), before_each[before_each.size() - 2]);
    game.Run("move e8g8; move e1g1");
    for (size_t k = before_each.size(); k-- > 0;) {
        SCOPED_TRACE("taking back move " + std::to_string(k + 1));
        game.Run("press UndoButton; wait 0.6");
        EXPECT_EQ(Look(game), before_each[k]);
    }
    // Back at the start the kept game has no move left to continue.
    auto kept = KeptGame::Read(store.ReadText(GameInProgressKey));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->Moves.empty());
    // Every right the moves took is back: the castles and the promotion are
    // offered again, and the same game ends where it ended at first.
    game.Run(Game);
    EXPECT_EQ(Look(game), at_end);
    EXPECT_EQ(game.DumpLine("history"), "17");
}

TEST(ContinueGame, APromotionLeftOpenIsChosenAfterContinuing)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press PlayButton; move e2e4; move d7d5; move e4d5; move c7c6; move d5c6; move g8f6; move c6b7; move b8d7; "
             "move b7a8; press ExitButton; wait 0.5");
    EXPECT_NE(game.Dump().find("resume yes"), std::string::npos);
    duo::SceneObject* button = game.world.FindByName("ContinueButton");
    EXPECT_EQ(button->FindChild("Detail")->Get<duo::Label>()->Text, "Move 5 \u00B7 White to promote");
    EXPECT_EQ(button->Get<duo::Button>()->SpokenText(), "Continue game, Move 5, White to promote");
    Continue(game);
    EXPECT_EQ(game.DumpLine("panel"), "White");
    game.Run("press Knight0; wait 0.3");
    EXPECT_EQ(game.DumpLine("panel"), "none");
    EXPECT_EQ(reference::ParseSquare("a8"), 56);
    EXPECT_EQ(game.DumpLine("record").substr(game.DumpLine("record").size() - 2), "%9");
    game.Run("press UndoButton; wait 0.6");
    EXPECT_EQ(game.DumpLine("history"), "8");
    EXPECT_EQ(game.DumpLine("side"), "White");
}

// The kept game is the last one moved in: opening another game keeps it until
// that game's first move.
TEST(ContinueGame, AnotherGameReplacesTheKeptOneWithItsFirstMove)
{
    duo::PreferencesStore store;
    store.WriteText(SavedGameKey(0), reference::Position::FromPieces("Ke1 Ra1 ke8", 4).Text() + "%Ending%0");
    GameWorld game(store);
    game.Run("press PlayButton; move e2e4; move e7e5; press ExitButton; wait 0.5");
    std::string kept = store.ReadText(GameInProgressKey);
    game.Run("press PlayButton; wait 0.3; press ExitButton; wait 0.5");
    game.Run("press Page2Button; wait 0.4; press SavedBoards/Slot0/Play; wait 0.3; press RestartButton; wait 0.3; "
             "press ExitButton; wait 0.5");
    EXPECT_EQ(store.ReadText(GameInProgressKey), kept);
    EXPECT_EQ(game.DumpLine("resume"), "yes");

    game.Run("press Page2Button; wait 0.4; press SavedBoards/Slot0/Play; move a1a7; press ExitButton; wait 0.5");
    Continue(game);
    EXPECT_EQ(game.DumpLine("record"), reference::Position::FromPieces("Ke1 Ra7 ke8", 5).Text());
    // A game continued from a position restarts from that position.
    game.Run("press RestartButton; wait 0.3");
    EXPECT_EQ(game.DumpLine("record"), reference::Position::FromPieces("Ke1 Ra1 ke8", 4).Text());
    EXPECT_EQ(game.DumpLine("history"), "0");
}

// However a game ends, it is kept as it ended and not offered; a rematch is a
// new game, kept from its first move.
TEST(ContinueGame, AnEndedGameIsKeptAsEndedAndNotOfferedAndARematchIsANewGame)
{
    struct Ending {
        const char* What;
        std::string Slot; // the game opens on this slot record when not empty
        std::string Moves;
        std::string Ends;
        std::string Result, Word, Rematch;
        size_t Kept;
    };
    const Ending endings[] {
        {"checkmate", "", "move f2f3; move e7e5; move g2g4; move d8h4", "wait 3", "0-1", "checkmate", "RematchButton", 4},
        {"stalemate", reference::Position::FromPieces("Ke1 Qb5 ka8", 0).Text() + "%Corner%0", "move b5b6", "wait 3",
            "1/2-1/2", "stalemate", "RematchButtonBlack", 1},
        {"resignation", "", "move e2e4", "press ResignButtonBlack; press ResignButtonBlack", "1-0", "resignation",
            "RematchButton", 1},
        {"agreement", "", "move e2e4; move e7e5", "press DrawButtonBlack; press DrawButton", "1/2-1/2", "agreement",
            "RematchButtonBlack", 2},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.What);
        duo::PreferencesStore store;
        store.WriteText(SavedGameKey(0), ending.Slot);
        GameWorld game(store);
        game.Run(ending.Slot.empty() ? "press PlayButton" : "press Page2Button; wait 0.4; press SavedBoards/Slot0/Play");
        game.Run("wait 0.3; " + ending.Moves + "; " + ending.Ends);
        auto kept = KeptGame::Read(store.ReadText(GameInProgressKey));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->IsFinished());
        EXPECT_EQ(kept->Result, ending.Result);
        EXPECT_EQ(kept->Ending, ending.Word);
        EXPECT_EQ(kept->Moves.size(), ending.Kept);
        EXPECT_EQ(kept->Now.PositionText(), game.DumpLine("record"));

        // Closed at the end screen: the next start does not offer it.
        GameWorld next(store);
        EXPECT_EQ(next.DumpLine("resume"), "no");
        EXPECT_FALSE(next.world.FindInScene<MenuUI>()->ContinueButton->IsShownLocally());
        EXPECT_TRUE(next.world.FindByName("Tagline")->IsShownLocally());

        game.Run("press " + ending.Rematch + "; wait 0.3");
        EXPECT_EQ(game.DumpLine("history"), "0");
        EXPECT_TRUE(KeptGame::Read(store.ReadText(GameInProgressKey))->IsFinished());
        game.Run("move d2d4; press ExitButton; wait 0.5");
        EXPECT_EQ(game.DumpLine("resume"), "yes");
        auto rematch = KeptGame::Read(store.ReadText(GameInProgressKey));
        ASSERT_TRUE(rematch);
        EXPECT_FALSE(rematch->IsFinished());
        EXPECT_EQ(rematch->Start.PositionText(), reference::Position::Initial().Text());
        EXPECT_EQ(rematch->Moves.size(), 1u);
    }
}

TEST(ContinueGame, AGameTakenBackToItsStartOrAFinishedSlotIsNotOffered)
{
    duo::PreferencesStore store;
    GameWorld game(store);
    game.Run("press PlayButton; move d2d4; press UndoButton; wait 0.6; press ExitButton; wait 0.5");
    EXPECT_EQ(game.DumpLine("resume"), "no");
    // A finished position opened from a slot leaves the kept game alone.
    game.Run("press PlayButton; move d2d4; press ExitButton; wait 0.5");
    store.WriteText(SavedGameKey(1), reference::Position::FromPieces("Kf7 Qg7 kh8", 1).Text() + "%Mate%0");
    GameWorld restarted(store);
    restarted.Run("press Page2Button; wait 0.4; press SavedBoards/Slot1/Play; wait 3; press ExitButton; wait 0.5");
    EXPECT_EQ(restarted.DumpLine("resume"), "yes");
}

// A kept game that cannot be read is left out with a log line; one whose
// moves the game does not offer goes on from the last move it does.
TEST(ContinueGame, ADamagedKeptGameIsNotOfferedAndABadMoveEndsThePlayBack)
{
    const std::string initial = reference::Position::Initial().Text();
    for (const std::string& text : {std::string("garbage"), "DuoChessGame/9 " + initial + " " + initial + " e2e4",
             "DuoChessGame/1 " + initial + " " + initial + " e2e4", std::string("DuoChessGame/1")}) {
        duo::PreferencesStore store;
        store.WriteText(GameInProgressKey, text);
        GameWorld game(store);
        EXPECT_EQ(game.DumpLine("resume"), "no") << text;
        EXPECT_EQ(LogLines("The game in progress that was kept cannot be read"), 1) << text;
    }

    // A rook that jumps over its own pawn follows from the cells, but is no move.
    reference::Position after = reference::Position::Initial();
    after.Cells[12] = 0;
    after.Cells[28] = 1;
    after.Cells[52] = 0;
    after.Cells[36] = -1;
    after.Turn = 2;
    reference::Position now = after;
    now.Cells[0] = 0;
    now.Cells[32] = 4;
    now.Turn = 3;
    duo::PreferencesStore store;
    store.WriteText(GameInProgressKey, "DuoChessGame/1 " + initial + " " + now.Text() + " e2e4 e7e5 a1a5");
    GameWorld game(store);
    Continue(game);
    EXPECT_EQ(game.DumpLine("record"), after.Text());
    EXPECT_EQ(game.DumpLine("history"), "2");
    EXPECT_EQ(game.DumpLine("notice"), "Only the first 2 moves of the game in progress could be restored.");
    game.Run("move g1f3; press ExitButton; wait 0.5");
    auto kept = KeptGame::Read(store.ReadText(GameInProgressKey));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Moves.size(), 3u);
}

// A store that refuses the kept game leaves play going, tells the players once
// and keeps the game for this run.
TEST(ContinueGame, AKeptGameThatIsNotStoredIsToldOnceAndStillContinuesThisRun)
{
    storetest::TestStore store;
    GameWorld game(store);
    store.Refusal = "there is no space left on the disk";
    game.Run("press PlayButton; move e2e4");
    const std::string told = "The game in progress cannot be kept for next time: there is no space left on the disk.";
    EXPECT_EQ(game.DumpLine("notice"), told);
    game.Run("press Notice; move e7e5; move g1f3");
    EXPECT_EQ(game.DumpLine("notice"), "none");
    EXPECT_EQ(game.DumpLine("history"), "3");
    game.Run("press ExitButton; wait 0.5");
    Continue(game);
    EXPECT_EQ(game.DumpLine("history"), "3");

    // Once a store has stuck again, the game is kept for next time; a later
    // refusal in the same run is not told again, and play goes on.
    store.Refusal.clear();
    game.Run("move b8c6");
    store.Refusal = "the folder is read-only";
    game.Run("move f1b5");
    EXPECT_EQ(game.DumpLine("notice"), "none");
    EXPECT_EQ(game.DumpLine("history"), "5");

    // A store that could not be used at all has said so as the game opened:
    // the moves it cannot keep are not told of again.
    storetest::TestStore refused;
    refused.Found({duo::OpeningNews::Finding::Refused, "the folder is read-only"});
    refused.Refusal = "the folder is read-only";
    GameWorld opened(refused);
    EXPECT_EQ(opened.DumpLine("notice"), "Nothing can be saved: the folder is read-only.");
    opened.Run("press Notice; press PlayButton; move e2e4; move e7e5");
    EXPECT_EQ(opened.DumpLine("notice"), "none");
    opened.Run("press ExitButton; wait 0.5");
    Continue(opened);
    EXPECT_EQ(opened.DumpLine("history"), "2");
}

// A game with a clock is continued with its own clock, whatever the settings
// say now: the times go on from where they stood when the players left (the
// side to move's thinking since the last move is not given back), and taking
// moves back gives back the times they were made with.
TEST(ContinueGame, TheClockGoesOnFromTheLastMoveAndTakesBackAsBefore)
{
    duo::PreferencesStore store;
    store.WriteInt(ClockKey, 2); // 3+2
    ClockState at_last_move;
    ClockState at_exit;
    {
        GameWorld game(store);
        game.Run("press PlayButton; wait 3; move e2e4; wait 5; move e7e5");
        at_last_move = game.world.FindInScene<ChessClock>()->State();
        game.Run("wait 4");
        at_exit = game.world.FindInScene<ChessClock>()->StateNow();
        game.Run("press ExitButton; wait 0.5");
    }
    ASSERT_EQ(at_last_move.BeforeMoves.size(), 2u);
    auto kept = KeptGame::Read(store.ReadText(GameInProgressKey));
    ASSERT_TRUE(kept);
    auto kept_clock = ClockState::Read(kept->Clock);
    ASSERT_TRUE(kept_clock) << kept->Clock;
    // Kept as it stood when White left, four seconds after Black's move.
    EXPECT_EQ(kept_clock->BeforeMoves.size(), 2u);
    EXPECT_NEAR(kept_clock->BeforeMoves[1][1], at_last_move.BeforeMoves[1][1], 1e-3);
    EXPECT_NEAR(kept_clock->Left[1], at_last_move.Left[1], 1e-3);
    EXPECT_LT(kept_clock->Left[0], at_last_move.Left[0] - 3.5);
    EXPECT_NEAR(kept_clock->Left[0], at_exit.Left[0], 0.1);

    store.WriteInt(ClockKey, 0);
    GameWorld game(store);
    Continue(game);
    auto& clock = *game.world.FindInScene<ChessClock>();
    ASSERT_TRUE(clock.IsOn());
    EXPECT_TRUE(game.Object("WhiteBand").FindChild("Clock")->IsShownLocally());
    // White is to move, and White's time runs again from where it stood.
    EXPECT_NEAR(clock.SecondsLeft(PieceColor::Black), kept_clock->Left[1], 1e-3);
    EXPECT_NEAR(clock.SecondsLeft(PieceColor::White), kept_clock->Left[0] - 0.3, 0.1);
    game.Run("press UndoButton; wait 0.6; press UndoButtonBlack");
    EXPECT_NEAR(clock.SecondsLeft(PieceColor::White), kept_clock->BeforeMoves[0][0], 1e-3);
    EXPECT_NEAR(clock.SecondsLeft(PieceColor::Black), 180, 1e-3);
}

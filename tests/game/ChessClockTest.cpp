// The chess clock: time-outs and their endings, increments, take-backs, the
// pauses, the faces in the bands, and the clock's text for the kept game.
// Time is the world's simulated time.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/GameManager.h"
#include "Assets/Scripts/GameSounds.h"
#include "Assets/Scripts/PgnText.h"
#include "Assets/Scripts/ScoreSheet.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "ChessGame.h"
#include "Platform/Label.h"

using chesstest::ChessGame;
using duochess::ChessClock;
using duochess::ClockState;
using duochess::PieceColor;
using reference::Position;

namespace {

// The game scene opened again with the clock `choice` of the settings.
struct ClockGame : ChessGame {
    // The base class has already opened the scene by the time the clock setting is written, so the
    // scene is opened a second time to start with that clock. The frame run afterwards already
    // takes a little of the time of the side to move, which is why the tests compare with limits
    // or tolerances where a clock is running.
    explicit ClockGame(int choice, const std::string& record = "")
        : ChessGame(record)
    {
        prefs.WriteInt(duochess::ClockKey, choice);
        Run("scene Chess");
        Frames(1);
    }
    // Looks the clock up on each call and needs the game scene to be open, as the result is used
    // without a null check.
    ChessClock& Clock() { return *world.FindInScene<ChessClock>(); }
    double White() { return Clock().SecondsLeft(PieceColor::White); }
    double Black() { return Clock().SecondsLeft(PieceColor::Black); }
    std::string Face(const char* band)
    {
        return Object(band).FindChild("Clock")->FindChild("Time")->Get<duo::Label>()->Text;
    }
};

// The dump's clock line holds White's time and then Black's, and the colour's value picks the
// word. A line without exactly two words gives an empty string, so the comparison fails instead of
// reading past the end.
std::string Loser(const std::string& clock_line, PieceColor side)
{
    auto words = chesstest::Words(clock_line);
    return words.size() == 2 ? words[static_cast<size_t>(side)] : "";
}

}

TEST(ChessClock, RunningOutLosesUnlessTheOtherSideHasOnlyItsKing)
{
    struct Case {
        const char* what;
        std::string record;
        const char* moves;
        PieceColor out;
        const char* end;
        const char* result;
        const char* line; // the end screen's second line
    };
    const Case cases[] = {
        {"White waits on the first move", "", "", PieceColor::White, "Black wins!", "0-1", "Black wins!"},
        {"Black waits after White's move", "", "e2e4", PieceColor::Black, "White wins!", "1-0", "White wins!"},
        {"White runs out, Black has only its king", Position::FromPieces("Ke1 Qd1 ke8", 0).Record(), "",
            PieceColor::White, "draw", "1/2-1/2", "A draw: Black has only the king"},
        {"White has only its king, Black has more", Position::FromPieces("Ke1 ke8 qd8", 0).Record(), "",
            PieceColor::White, "Black wins!", "0-1", "Black wins!"},
        {"the side with the lone king runs out", Position::FromPieces("Ke1 Qd1 ke8", 1).Record(), "",
            PieceColor::Black, "White wins!", "1-0", "White wins!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockGame game(1, c.record);
        game.Play(c.moves);
        // Choice 1 gives each side 60 seconds, so 61 runs out whichever side is waiting, even
        // after a first move has used a few frames.
        game.Wait(61);
        auto dump = game.Dump();
        EXPECT_EQ(dump["end"], c.end);
        EXPECT_EQ(dump["result"], c.result);
        // The time that ran out must stand at zero, not go below it, although the wait lasted
        // longer than the clock.
        EXPECT_EQ(Loser(dump["clock"], c.out), "0.0");
        auto& manager = *game.world.FindInScene<duochess::GameManager>();
        // The ending stays TimeOut even where the result is a draw; the lone king changes the
        // score, not the reason the game ended.
        EXPECT_EQ(manager.Ending(), duochess::GameEnding::TimeOut);
        EXPECT_EQ(manager.TimedOut(), c.out);
        // Both players read it, each on their own card.
        for (const char* card : {"WhiteCard", "BlackCard"}) {
            duo::SceneObject* face = manager.TimeOutScreen->FindChild(card);
            EXPECT_EQ(face->FindChild("Title")->Get<duo::Label>()->Text,
                std::string(duochess::ColorName(c.out)) + "'s time is up");
            // The two cards name their second line differently, so the child is chosen by the
            // card.
            duo::SceneObject* line = face->FindChild(std::string(card) == "WhiteCard" ? "T_WinnerText" : "MirroredText");
            EXPECT_EQ(line->Get<duo::Label>()->Text, c.line);
        }
        EXPECT_FALSE(game.Clock().IsCounting());
        // The move list, the game's record and the screen reader know it too.
        duochess::PgnText pgn = game.world.FindInScene<duochess::ScoreSheet>()->Pgn();
        EXPECT_EQ(pgn.Result, c.result);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the closing words begin with the name of the side that ran out.
        EXPECT_EQ(pgn.Closing.rfind(duochess::ColorName(c.out), 0), 0u) << pgn.Closing;
        EXPECT_NE(game.world.Services().LastAnnouncement().find(std::string(duochess::ColorName(c.out)) +
                      "'s time is up. " + c.line),
            std::string::npos)
            << game.world.Services().LastAnnouncement();
    }
}

TEST(ChessClock, AMoveAddsTheIncrementAndATakeBackGivesTheTimesBack)
{
    ClockGame game(2); // 3+2
    // White's time runs from the start.
    EXPECT_EQ(chesstest::Words(game.Dump()["clock"]).at(1), "180.0");
    EXPECT_LT(game.White(), 180);
    game.Wait(10);
    game.Play("e2e4");
    // Each move stores both sides' times as they were just before it, ahead of the increment. A
    // take-back restores that pair.
    ASSERT_EQ(game.Clock().State().BeforeMoves.size(), 1u);
    auto at_white_move = game.Clock().State().BeforeMoves[0];
    EXPECT_GT(at_white_move[0], 169);
    EXPECT_LT(at_white_move[0], 170);
    // Only the side that moved gains the 2 seconds: about 169.9 becomes 171.9, while Black keeps
    // 180.
    EXPECT_DOUBLE_EQ(game.White(), at_white_move[0] + 2);
    EXPECT_DOUBLE_EQ(at_white_move[1], 180);

    game.Wait(4);
    game.Play("e7e5");
    auto at_black_move = game.Clock().State().BeforeMoves.back();
    EXPECT_NEAR(at_black_move[1], 176, 0.5);
    EXPECT_DOUBLE_EQ(game.Black(), at_black_move[1] + 2);
    game.Wait(7);
    EXPECT_LT(game.White(), at_black_move[0] - 6.9);

    // Black is to move again, with the time Black had when making that move;
    // White's seven seconds come back too.
    game.Press("UndoButton");
    // White's time returns to what it was when Black moved, still with the increment of e2e4.
    // Black's is compared loosely because it is running again.
    EXPECT_DOUBLE_EQ(game.White(), at_black_move[0]);
    EXPECT_NEAR(game.Black(), at_black_move[1], 0.05);
    game.Wait(0.5);
    game.Press("UndoButtonBlack");
    // Taking back e2e4 removes its 2-second increment as well, so White returns to about 169.9
    // rather than 171.9. Both stored pairs are now used up.
    EXPECT_DOUBLE_EQ(game.White(), at_white_move[0]);
    EXPECT_DOUBLE_EQ(game.Black(), 180);
    EXPECT_TRUE(game.Clock().State().BeforeMoves.empty());
    // Back at the start, White's time still runs.
    game.Wait(1);
    // The extra 0.05 allows for the few frames run besides the second waited.
    EXPECT_NEAR(game.White(), at_white_move[0] - 1.05, 0.1);
}

TEST(ChessClock, StandsStillWhileAPanelShowsWhileHiddenAndOnceTheGameIsOver)
{
    ClockGame game(4, Position::FromPieces("Ke1 Pa7 kh6 ph5", 0).Record()); // 10+0
    // The pawn has reached the last row but its piece is not chosen yet, so the move is not
    // finished and neither side may lose time.
    game.Play("a7a8");
    ASSERT_EQ(game.Dump()["panel"], "White");
    double black = game.Black();
    double white = game.White();
    game.Wait(5);
    EXPECT_DOUBLE_EQ(game.Black(), black);
    EXPECT_DOUBLE_EQ(game.White(), white);
    // The choice completes the move, and from here Black's time runs.
    game.Press("Queen0");
    game.Wait(1);
    EXPECT_NEAR(game.Black(), black - 1, 0.1);

    game.Play("h5h4");
    game.Press("SaveButton");
    // White's time is read only after this half second, with the panel up, so that nothing lost
    // while it opened enters the comparison.
    game.Wait(0.5);
    white = game.White();
    game.Wait(5);
    EXPECT_DOUBLE_EQ(game.White(), white);
    // It runs again once the panel has shrunk away, a quarter second on.
    game.Press("SaveCloseButton");
    game.Wait(1);
    EXPECT_NEAR(game.White(), white - 0.75, 0.1);

    white = game.White();
    // Simulated time still advances by 30 seconds while the game is hidden, but none of it may be
    // charged to White.
    game.world.SetHidden(true);
    game.Wait(30);
    EXPECT_DOUBLE_EQ(game.White(), white);
    game.world.SetHidden(false);
    game.Wait(1);
    EXPECT_NEAR(game.White(), white - 1, 0.1);

    // The first press only asks for confirmation; the second one resigns.
    game.Press("ResignButton");
    game.Press("ResignButton");
    ASSERT_EQ(game.Dump()["end"], "White resigns");
    white = game.White();
    black = game.Black();
    game.Wait(20);
    EXPECT_DOUBLE_EQ(game.White(), white);
    EXPECT_DOUBLE_EQ(game.Black(), black);
}

TEST(ChessClock, EachBandShowsItsTimeLitWhileThatSideIsToMove)
{
    {
        // A plain ChessGame leaves the clock setting unwritten, so the band hides its clock and
        // the dump has no clock line at all.
        ChessGame off;
        off.Frames(2);
        EXPECT_FALSE(off.Object("WhiteBand").FindChild("Clock")->IsShownLocally());
        EXPECT_EQ(off.Dump().count("clock"), 0u);
    }
    ClockGame game(1);
    game.Frames(2);
    auto lit = [&](const char* band) { return game.Object(band).FindChild("Clock")->FindChild("Lit")->IsShownLocally(); };
    // The face rounds down, so the few frames already run turn 1:00 into 0:59, while Black's
    // untouched minute still reads in full.
    EXPECT_EQ(game.Face("WhiteBand"), "0:59");
    EXPECT_EQ(game.Face("BlackBand"), "1:00");
    EXPECT_TRUE(lit("WhiteBand"));
    EXPECT_FALSE(lit("BlackBand"));
    // With a clock in play, the lit clock face marks the side to move and the usual turn light
    // stays off.
    EXPECT_FALSE(game.Object("WhiteBand").FindChild("TurnLight")->IsShownLocally());
    // A tick waits for the next second, so the time is shown without a
    // frame loop that looks every frame.
    EXPECT_TRUE(game.world.HasDelayedCall("ChessClockTick"));
    game.Wait(1.5);
    EXPECT_EQ(game.Face("WhiteBand"), "0:58");

    // Under ten seconds the low-time warning sounds once, and tenths show.
    game.Wait(48.4);
    // About 49.9 seconds have gone, which leaves White just above ten. The next 0.2 seconds cross
    // that limit, and the count taken here shows that the warning is not repeated.
    int sounds = game.world.Services().SoundsPlayed();
    EXPECT_NE(game.world.Services().LastSound(), duochess::sounds::LowTime);
    game.Wait(0.2);
    EXPECT_EQ(game.world.Services().LastSound(), duochess::sounds::LowTime);
    game.Wait(3);
    EXPECT_EQ(game.world.Services().SoundsPlayed(), sounds + 1);
    EXPECT_EQ(game.Face("WhiteBand"), ClockState::Shown(game.White()));
    EXPECT_EQ(game.Face("WhiteBand").find(':'), std::string::npos);
    game.Play("e2e4");
    game.Frames(2);
    EXPECT_FALSE(lit("WhiteBand"));
    EXPECT_TRUE(lit("BlackBand"));
}

// A game continued on the position it was kept on takes the kept clock: the
// times go on from where they were, and taking moves back gives back the
// times remembered before the game was closed.
TEST(ChessClock, AKeptClockGoesOnFromItsTextAndTakesBackAsBefore)
{
    std::string kept;
    std::array<double, 2> at_first_move {};
    {
        ClockGame game(5); // 15+10
        game.Wait(20);
        game.Play("e2e4");
        // Copied out because this game is gone by the time the second one takes its moves back.
        at_first_move = game.Clock().State().BeforeMoves[0];
        game.Wait(30);
        game.Play("e7e5");
        game.Wait(5);
        kept = game.Clock().State().Text();
    }
    auto state = ClockState::Read(kept);
    ASSERT_TRUE(state);
    ClockGame game(5);
    // The moves are replayed before the clock is restored: replaying them changes the times and
    // stores pairs of its own, which Restore then replaces. The kept pairs match these two moves,
    // so each take-back finds its own.
    game.Play("e2e4 e7e5");
    game.Clock().Restore(*state);
    // The text keeps whole milliseconds, so a restored time may differ from the original by a
    // fraction of one.
    EXPECT_NEAR(game.White(), state->Left[0], 1e-3);
    EXPECT_NEAR(game.Black(), state->Left[1], 1e-3);
    game.Wait(2);
    EXPECT_NEAR(game.White(), state->Left[0] - 2, 0.05);
    game.Undo("UndoButton");
    game.Press("UndoButtonBlack");
    EXPECT_NEAR(game.White(), at_first_move[0], 1e-3);
    EXPECT_NEAR(game.Black(), at_first_move[1], 1e-3);
}

TEST(ClockState, ShowsMinutesAndSecondsAndTenthsUnderTen)
{
    struct Case {
        double seconds;
        const char* shown;
        const char* tenths;
    };
    // Times are cut down, not rounded: 59.99 shows 0:59 and 9.99 shows 9.9. Exactly 10 still has
    // the minutes form, and a negative time shows as zero.
    const Case cases[] = {
        {900, "15:00", "900.0"}, {75.0, "1:15", "75.0"}, {60, "1:00", "60.0"}, {59.99, "0:59", "59.9"},
        {10.0, "0:10", "10.0"}, {9.99, "9.9", "9.9"}, {0.05, "0.0", "0.0"}, {0, "0.0", "0.0"}, {-2, "0.0", "0.0"},
        // A sum of frame lengths a hair short of a tenth counts as that tenth.
        {4.2 - 1e-9, "4.2", "4.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClockState::Shown(c.seconds), c.shown) << c.seconds;
        EXPECT_EQ(ClockState::Tenths(c.seconds), c.tenths) << c.seconds;
    }
}

TEST(ClockState, ItsTextKeepsTheWholeStateAndRefusesWhatIsNotAClock)
{
    // Choice 5 starts both sides at 900 seconds and adds 10 a move. White falls to 887.6544 and
    // moves to 897.6544; Black falls to 897 and moves to 907.
    ClockState state = ClockState::Fresh(5);
    state.Left[0] -= 12.3456;
    state.Moved(PieceColor::White);
    state.Left[1] -= 3;
    state.Moved(PieceColor::Black);
    // The text is the choice, the two times left in milliseconds, then one White/Black pair for
    // each move made. The part of White's time below a millisecond is dropped.
    EXPECT_EQ(state.Text(), "5,897654,907000,887654/900000,897654/897000");
    auto read = ClockState::Read(state.Text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text(), state.Text());
    // Drops the last pair, 897654/897000, and makes it the current times, so Black's increment
    // goes too.
    read->TakenBack();
    EXPECT_DOUBLE_EQ(read->Left[0], 897.654);
    EXPECT_DOUBLE_EQ(read->Left[1], 897);
    // A clock on which no move has been made is valid without pairs.
    EXPECT_EQ(ClockState::Read("1,60000,60000")->BeforeMoves.size(), 0u);

    // Refused are choices outside the known range, a missing or negative time, an exponent, a
    // space, a number too large, a trailing comma, and a move entry that is not exactly two times.
    for (const char* bad : {"", "0,1,1", "6,1,1", "1,60000", "1,60000,-5", "1,6e4,60000", "1,60000,60000,",
             "1,60000,60000,5", "1,60000,60000,1/2/3", "1,60000,60000,1/", "a,1,1", "1,999999999999,1",
             "1, 60000,60000", "12,1,1"})
        EXPECT_FALSE(ClockState::Read(bad)) << bad;
}

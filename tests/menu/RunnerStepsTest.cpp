// The runner's chess steps against the whole game: reading the offered moves
// changes nothing in the game, and no step follows an object once its scene
// has gone, whatever ends the game while it works.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/Scripts/ChessClock.h"
#include "Assets/Scripts/ClockState.h"
#include "Assets/Scripts/KeptGame.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "MenuFixture.h"
#include "Platform/Runner.h"
#include "TestStore.h"

using namespace duochess;
using namespace duochess::test;

namespace {

const std::string OneMinuteClock = "press SettingsButton; wait 1; press Clock1; press SettingsCloseButton; wait 1; ";
const std::string FoolsMate = "press PlayButton; move f2f3; move e7e5; move g2g4; move d8h4";

// The squares that carry a destination marker now.
std::string Marked(GameWorld& game)
{
    std::string marked;
    for (int i = 0; i < 64; ++i)
        if (duo::SceneObject* square = game.runner.TryResolve("Board/Square" + std::to_string(i));
            square && square->FindChild("SelectedIcon"))
            marked += " " + std::to_string(i);
    return marked;
}

}

// Each case leaves the game where something is about to happen (a clock runs
// out, an end screen comes up) or a piece is selected; the dump's listing of
// the offered moves must not bring it about nor undo it.
TEST(RunnerSteps, ListingTheOfferedMovesChangesNothingInTheGame)
{
    struct Case {
        const char* What;
        std::string Script;
        std::string Moves; // the dump's moves line
    };
    const std::vector<Case> cases {
        {"the clock a tenth of a second from running out", OneMinuteClock + "press PlayButton; wait 59.9",
            "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g1f3 g1h3 g2g3 g2g4 h2h3 h2h4"},
        {"the mate's end screen a moment from showing", FoolsMate + "; wait 2.3", ""},
        {"a piece selected", "press PlayButton; move e2e4; press Board/Square57",
            "a7a5 a7a6 b7b5 b7b6 b8a6 b8c6 c7c5 c7c6 d7d5 d7d6 e7e5 e7e6 f7f5 f7f6 g7g5 g7g6 g8f6 g8h6 h7h5 h7h6"},
    };
    for (const Case& c : cases) {
        storetest::TestStore store;
        GameWorld game(store);
        game.Run(c.Script);
        std::string marked = Marked(game);
        double time = game.world.GameClock().GameTime;
        long scenes = game.world.ScenesOpened();
        std::string dump = game.Dump();
        EXPECT_NE(dump.find("\nmoves" + std::string(c.Moves.empty() ? "" : " ") + c.Moves + "\n"), std::string::npos)
            << c.What << ":\n" << dump;
        EXPECT_NE(dump.find("\nend none\n"), std::string::npos) << c.What << ":\n" << dump;
        EXPECT_EQ(game.world.ScenesOpened(), scenes) << c.What;
        EXPECT_EQ(game.world.SceneName(), "Chess") << c.What;
        EXPECT_EQ(Marked(game), marked) << c.What;
        // Only the kings' watches may look once more: two fixed steps at most.
        EXPECT_LE(game.world.GameClock().GameTime - time, 0.05) << c.What;
    }
}

// A kept game whose clock holds the times of more moves than it has: the
// clock is left behind, and the game continues, untimed, where it stood.
TEST(RunnerSteps, AKeptClockWithTheTimesOfMoreMovesThanTheGameIsLeftBehind)
{
    storetest::TestStore store;
    {
        GameWorld first(store);
        first.Run(OneMinuteClock + "press PlayButton; move e2e4; press ExitButton; wait 1");
    }
    std::string kept = store.ReadText(GameInProgressKey);
    size_t clock = kept.find(" clock=");
    ASSERT_NE(clock, std::string::npos) << kept;
    kept.insert(kept.find(' ', clock + 1), ",0/0,0/0");
    store.WriteText(GameInProgressKey, kept);
    ASSERT_TRUE(KeptGame::Read(kept));
    EXPECT_EQ(KeptGame::Read(kept)->Clock, "");

    GameWorld game(store);
    game.Run("press ContinueButton; wait 1");
    std::string dump = game.Dump();
    EXPECT_EQ(game.DumpLine("end"), "none") << dump;
    EXPECT_EQ(game.DumpLine("history"), "1") << dump;
    EXPECT_EQ(game.DumpLine("moves").substr(0, 9), "a7a5 a7a6") << dump;
}

// A move whose tap lets the last of the time run out is refused, not made
// on the time-out screen.
TEST(RunnerSteps, AMoveThatTheClockOverrunsStopsWithAnError)
{
    storetest::TestStore store;
    GameWorld game(store);
    game.Run(OneMinuteClock + "press PlayButton");
    // White's time down to less than a frame: the frame of the piece's tap
    // ends it, and the time-out screen covers the board.
    auto* clock = game.world.FindInScene<ChessClock>();
    ASSERT_TRUE(clock && clock->IsOn());
    ClockState state = clock->StateNow();
    state.LeftOf(PieceColor::White) = duo::Runner::FrameLength / 2;
    clock->Restore(state);
    EXPECT_THROW(game.Run("move e2e4"), duo::RunnerError);
    EXPECT_EQ(game.DumpLine("end"), "Black wins!");
    EXPECT_EQ(game.DumpLine("history"), "0");
}

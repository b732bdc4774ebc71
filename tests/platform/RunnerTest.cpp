#include <sstream>

#include <gtest/gtest.h>

#include "Platform/Button.h"
#include "Platform/Image.h"
#include "Platform/Runner.h"
#include "Probe.h"

using namespace duo;
using namespace duo::test;

namespace {
void Build(World& w)
{
    auto& canvas = w.CreateRoot("Canvas");
    for (const char* slot : {"Slot0", "Slot1"}) {
        auto& entry = canvas.AddChild(slot);
        entry.LocalPosition = {slot[4] == '0' ? -200.0f : 200.0f, 0, 0};
        auto& play = entry.AddChild("Play");
        play.SetSize(100, 100);
        play.Add<Image>();
        play.Add<Button>();
    }
}
}

TEST(Runner, PressesByNameAndByPath)
{
    TestWorld t(Build);
    std::ostringstream out;
    Runner runner(t.world, out);
    int presses = 0;
    t.world.FindByName("Slot1")->FindChild("Play")->Get<Button>()->AddPressListener([&] { ++presses; });
    runner.RunScript("press Slot1/Play; frames 2\n# a comment\n\npress Slot0/Play");
    EXPECT_EQ(presses, 1);
    runner.RunStep("dump");
    EXPECT_EQ(out.str(), "scene Test\n");
}

TEST(Runner, BadStepsAreRunnerErrors)
{
    TestWorld t(Build);
    std::ostringstream out;
    Runner runner(t.world, out);
    for (const char* step : {"press Play", "press Nothing", "press Slot0/Nothing", "press", "fly away", "wait soon",
             "wait -1", "frames 1.5", "drag Slot0/Play 10", "scene Nowhere", "frames 1e99"}) {
        EXPECT_THROW(runner.RunStep(step), RunnerError) << step;
    }
}

TEST(Runner, WaitRunsFramesOfSimulatedTime)
{
    TestWorld t(Build);
    std::ostringstream out;
    Runner runner(t.world, out);
    long before = t.world.GameClock().Frame;
    runner.RunStep("wait 0.5");
    EXPECT_EQ(t.world.GameClock().Frame - before, 30);
    EXPECT_NEAR(t.world.GameClock().GameTime, 0.5, 1e-9);
}

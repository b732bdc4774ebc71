/*
 * Tests how a clock turns uneven frames into fixed steps of 0.02 seconds, and how game time stops
 * while real time runs on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Clock.h"

using namespace duo;

TEST(Clock, FixedStepsFollowGameTimeAndAStallDropsTheBacklog)
{
    struct Case {
        const char* what;
        float game_speed;
        std::vector<double> frames;
        std::vector<int> steps;
    };
    // In the first case each frame leaves 0.005 seconds over, so the fourth has 0.015 + 0.025 =
    // 0.04 and runs two steps. In the fourth case 0.17 runs eight steps and drops the last 0.01;
    // had it been kept, the next frame would reach 0.025 and run one.
    const Case cases[] = {
        {"frames longer than a step carry the rest", 1, {0.025, 0.025, 0.025, 0.025}, {1, 1, 1, 2}},
        {"frames of exactly one step", 1, {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"a stall runs eight steps and forgets the rest", 1, {1.0, 0.015, 0.015}, {8, 0, 1}},
        {"eight steps due drop even a remainder under one step", 1, {0.17, 0.015}, {8, 0}},
        {"double speed", 2, {0.01, 0.01}, {1, 1}},
        {"paused", 0, {0.5, 0.5}, {0, 0}},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.GameSpeed = c.game_speed;
        std::vector<int> steps;
        for (double frame : c.frames) {
            int count = 0;
            clock.RunFixedSteps(frame, [&] { ++count; });
            steps.push_back(count);
        }
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(Clock, StoppedGameTimeStandsStillWhileRealTimeGoesOn)
{
    Clock clock;
    clock.Stopped = true;
    int steps = 0;
    for (int k = 0; k < 10; ++k) {
        clock.Advance(0.05);
        clock.RunFixedSteps(0.05, [&] { ++steps; });
    }
    EXPECT_EQ(clock.GameTime, 0);
    EXPECT_EQ(clock.FrameSeconds, 0);
    EXPECT_EQ(steps, 0);
    EXPECT_NEAR(clock.RealTime, 0.5, 1e-9);
    clock.Stopped = false;
    clock.Advance(0.05);
    clock.RunFixedSteps(0.05, [&] { ++steps; });
    // Only the last frame counts, with nothing caught up from the stop: 0.05 gives two steps.
    EXPECT_NEAR(clock.GameTime, 0.05, 1e-9);
    EXPECT_EQ(steps, 2);
}

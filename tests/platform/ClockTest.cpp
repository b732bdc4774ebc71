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

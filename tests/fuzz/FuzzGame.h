// The whole game for one fuzz input: preferences in memory, a world with the
// game's scenes, and a runner with the game's steps, all fresh and seeded.
#pragma once

#include <sstream>

#include "Assets/Game.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Random.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

struct FuzzGame {
    duo::PreferencesStore prefs;
    duo::World world;
    std::ostringstream out;
    duo::Runner runner {world, out};

    FuzzGame()
    {
        duo::Preferences::Use(&prefs);
        duo::SeedRandom(1);
        duo::Log::Clear();
        duo::World::SetCurrent(&world);
        duochess::RegisterScenes(world);
        duochess::AddRunnerSteps(runner);
    }
    ~FuzzGame() { duo::Preferences::Use(nullptr); }
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;
};

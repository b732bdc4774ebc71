// The headless runner as one process, listing the moves the game offers in
// each position of a file of records: for each line it opens the game scene on
// the record, as a slot's play button does, and prints the dump's "moves" line
// (every piece of the side to move pressed in turn, its markers read). Prints
// the milliseconds the listing took on standard error.
//   list_moves POSITIONS_FILE

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Assets/Game.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: list_moves POSITIONS_FILE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "list_moves: cannot read %s\n", argv[1]);
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    duo::World world;
    duo::World::SetCurrent(&world);
    duochess::RegisterScenes(world);
    std::ostringstream dump;
    duo::Runner runner(world, dump);
    duochess::AddRunnerSteps(runner);
    std::string listing;
    try {
        for (std::string record; std::getline(in, record);) {
            if (record.empty())
                continue;
            duo::Preferences::WriteText(duochess::LoadedLevelKey, record);
            dump.str("");
            runner.RunStep("scene Chess");
            runner.RunStep("dump");
            std::istringstream lines(dump.str());
            bool found = false;
            for (std::string line; std::getline(lines, line);)
                if (line == "moves" || line.starts_with("moves ")) {
                    listing += line + "\n";
                    found = true;
                }
            if (!found) {
                std::fprintf(stderr, "list_moves: no moves line for %s\n", record.c_str());
                return 1;
            }
        }
    } catch (const duo::RunnerError& error) {
        std::fprintf(stderr, "list_moves: %s\n", error.what());
        return 1;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::cout << listing;
    std::fprintf(stderr, "%.3f\n", ms);
    return 0;
}

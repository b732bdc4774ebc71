// What one save costs the player: a slot record written into a preferences
// file that holds ten saves, lock, read again, merge, flush and rename
// included, on the disk that holds the system's temporary folder.

#include <filesystem>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Platform/FilePreferences.h"

namespace {

void SaveSlotToFile(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("duochess-bench-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    duo::FilePreferences prefs((dir / "prefs.json").string());
    const std::string record = "42356324111101110000000000001000000000000000000"
                               "0-1-1-1-1-1-1-1-1-4-2-3-5-6-3-2-4%1%Evening game%3";
    for (int slot = 0; slot < 10; ++slot)
        prefs.WriteText("SavedGame" + std::to_string(slot), record);
    prefs.WriteInt("SelectedColor", 3);
    int slot = 0;
    for (auto _ : state) {
        bool stored = static_cast<bool>(prefs.WriteText("SavedGame" + std::to_string(slot), record));
        benchmark::DoNotOptimize(stored);
        if (!stored)
            state.SkipWithError("the save was not stored");
        slot = (slot + 1) % 10;
    }
    fs::remove_all(dir);
}
BENCHMARK(SaveSlotToFile)->Unit(benchmark::kMillisecond);

}

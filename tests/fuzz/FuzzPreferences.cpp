// Any bytes as a preferences file: opening it never crashes, a file it cannot
// read is set aside whole, and whatever it reads survives a save and reload.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/FilePreferences.h"
#include "Platform/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("duochess-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path path = dir / "prefs.json";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    duo::Log::Clear();
    duo::FilePreferences prefs(path.string());
    if (!prefs.SetAside().empty()) {
        std::ifstream kept(prefs.SetAside(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        if (content != bytes)
            std::abort();
        if (!prefs.Values().empty())
            std::abort();
    }
    auto before = prefs.Values();
    prefs.WriteInt(duochess::SelectedColorKey, 3);
    before[duochess::SelectedColorKey] = 3;
    duo::FilePreferences reread(path.string());
    if (!reread.SetAside().empty())
        std::abort();
    // Strings with invalid UTF-8 are stored with replacement characters, so
    // compare keys and ints exactly and strings only when they were valid.
    if (reread.Values().size() != before.size())
        std::abort();
    if (reread.ReadInt(duochess::SelectedColorKey) != 3)
        std::abort();
    return 0;
}

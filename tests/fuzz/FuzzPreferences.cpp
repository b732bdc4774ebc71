// Any bytes as a preferences file: opening it never crashes and never touches
// the file; the first write keeps a file that needed repair beside the new
// one, byte for byte, and every value that was read survives it.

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

namespace {
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Finding = duo::OpeningNews::Finding;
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
    Finding found = prefs.Opening().What;
    if (found == Finding::Refused)
        std::abort();
    if (found == Finding::AllUnreadable && !prefs.Values().empty())
        std::abort();
    if (ReadAll(path) != bytes)
        std::abort();

    auto before = prefs.Values();
    if (!prefs.WriteInt(duochess::SelectedColorKey, 3))
        std::abort();
    before[duochess::SelectedColorKey] = 3;
    bool repaired = found != Finding::Clean;
    if (repaired != !prefs.KeptCopy().empty())
        std::abort();
    if (repaired && ReadAll(prefs.KeptCopy()) != bytes)
        std::abort();
    duo::FilePreferences reread(path.string());
    if (reread.Opening().What != Finding::Clean)
        std::abort();
    if (reread.Values() != before)
        std::abort();
    return 0;
}

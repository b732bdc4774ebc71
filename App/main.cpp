// duochess: chess for two people sharing one phone. Opens the menu in a
// portrait window, or runs the same scenes headless for scripted play.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "Assets/Game.h"
#include "Assets/Scripts/PositionRecord.h"
#include "Assets/Scripts/PreferenceKeys.h"
#include "Platform/FilePreferences.h"
#include "Platform/Log.h"
#include "Platform/PreferencesStore.h"
#include "Platform/Runner.h"
#include "Platform/World.h"

#ifdef DUOCHESS_HAVE_DESKTOP
#include "App/Icon.h"
#include "Platform/Desktop/Desktop.h"
#endif

namespace {

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}

int main(int argc, char** argv)
{
    CLI::App app {"Duo Chess: chess for two people sharing one phone, face to face."};
    app.set_version_flag("--version", std::string("duochess ") + DUOCHESS_VERSION);

    bool headless = false;
    std::string script;
    std::string script_file;
    std::string record;
    bool has_record = false;
    std::string prefs_path;
    std::string screenshot;
    int screenshot_width = 540;
    bool verbose = false;
    bool fullscreen = false;
    std::string export_dir;
    app.add_flag("--headless", headless, "Run without a window, with simulated time, driven by a script");
    app.add_option("--script", script, "Steps to run, separated by ';' (see README.md)");
    app.add_option("--script-file", script_file, "A file of steps, one a line or separated by ';'")->check(CLI::ExistingFile);
    auto* record_option = app.add_option("--record", record,
        "Open the game on this position record (cells%turn%name, or the cells%turn that dump prints)");
    app.add_option("--prefs", prefs_path, "The preferences file to read and write");
    app.add_option("--screenshot", screenshot, "After the script, write a PNG of the screen to this file (no display needed)");
    app.add_option("--screenshot-width", screenshot_width, "Width of the screenshot in pixels")->check(CLI::Range(108, 4320));
    app.add_flag("--verbose", verbose, "Echo the game's log to standard error");
    app.add_flag("--fullscreen", fullscreen, "Start in full screen");
    app.add_option("--export-dir", export_dir, "The folder exported games are written to (the documents folder unless given)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end here too, with code 0; every usage error
        // ends with code 2.
        int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    has_record = record_option->count() > 0;

    if (verbose)
        duo::Log::SetEcho(true);

    // Headless runs keep their preferences in memory unless a file is named,
    // so scripts never touch the player's own saves.
    std::unique_ptr<duo::FilePreferences> file_prefs;
    bool offscreen = headless || !screenshot.empty();
    if (!prefs_path.empty() || !offscreen) {
        file_prefs = std::make_unique<duo::FilePreferences>(prefs_path.empty() ? duo::FilePreferences::DefaultPath() : prefs_path);
        duo::Preferences::Use(file_prefs.get());
        const duo::OpeningNews& news = file_prefs->Opening();
        using Finding = duo::OpeningNews::Finding;
        // A place that is not a plain file is left as it is: a run without a
        // window stops at once; the window opens and tells the player.
        if (news.What == Finding::Refused && offscreen) {
            std::fprintf(stderr, "duochess: cannot keep preferences: %s\n", news.Reason.c_str());
            return 2;
        }
        if (news.What == Finding::SomeUnreadable || news.What == Finding::AllUnreadable)
            std::fprintf(stderr, "duochess: %s %s cannot be read; %s, and the file is kept as it is beside the "
                                 "repaired one when the game next writes\n",
                         news.What == Finding::SomeUnreadable ? "some preferences in" : "the preferences file",
                         file_prefs->Path().c_str(),
                         news.What == Finding::SomeUnreadable ? "they read as defaults" : "the game starts with defaults");
    }

    duo::World world;
    duo::World::SetCurrent(&world);
    duochess::RegisterScenes(world);

    std::string first = duochess::FirstScene(world);
    if (has_record) {
        // The position text of a `dump` line has no name; it opens with an
        // empty one. Whether the position is one the game opens, and why not,
        // is the game's to say, the same in both forms.
        if (duochess::PositionRecord::SplitFields(record).size() == 2)
            record += "%";
        duo::Preferences::WriteText(duochess::LoadedLevelKey, record, duo::IfNotStored::KeepForThisRun);
        first = "Chess";
    }
    if (!world.HasScene(first)) {
        std::fprintf(stderr, "duochess: the game has no scene named %s\n", first.c_str());
        return 1;
    }
    world.OpenSceneNow(first);

    if (offscreen) {
        duo::Runner runner(world, std::cout);
        duochess::AddRunnerSteps(runner);
        try {
            runner.Frames(1);
            if (!script_file.empty()) {
                std::string text;
                if (!ReadFile(script_file, text)) {
                    std::fprintf(stderr, "duochess: cannot read %s\n", script_file.c_str());
                    return 2;
                }
                runner.RunScript(text);
            }
            if (!script.empty())
                runner.RunScript(script);
        } catch (const duo::RunnerError& error) {
            std::cout.flush();
            std::fprintf(stderr, "duochess: %s\n", error.what());
            return 2;
        }
        // Changes that wait for a file another copy of the game is writing
        // are written now, or counted as not stored. A write that did not
        // stick is a failure of the run, though the game went on and the
        // dump's notice says what the player saw.
        if (file_prefs)
            file_prefs->FinishWaitingWrites();
        if (file_prefs && file_prefs->UnstoredWrites() > 0) {
            int count = file_prefs->UnstoredWrites();
            std::fprintf(stderr, "duochess: %d %s to %s could not be stored: %s\n", count,
                         count == 1 ? "change" : "changes", file_prefs->Path().c_str(),
                         file_prefs->LastUnstoredReason().c_str());
        }
        if (!screenshot.empty()) {
#ifdef DUOCHESS_HAVE_DESKTOP
            std::string error;
            if (!duo::desktop::SaveScreenshot(world, screenshot, screenshot_width, error)) {
                std::fprintf(stderr, "duochess: cannot write the screenshot: %s\n", error.c_str());
                return 1;
            }
#else
            std::fprintf(stderr, "duochess: this build has no renderer for screenshots\n");
            return 1;
#endif
        }
        return file_prefs && file_prefs->UnstoredWrites() > 0 ? 1 : 0;
    }

#ifdef DUOCHESS_HAVE_DESKTOP
    duo::desktop::WindowOptions options;
    options.Fullscreen = fullscreen;
    options.Icon = duochess::BuildIcon;
    options.IconSize = duochess::IconSize;
    options.ExportFolder = export_dir;
    int code = duo::desktop::RunWindow(world, options);
    if (file_prefs && !file_prefs->FinishWaitingWrites())
        std::fprintf(stderr, "duochess: changes to %s could not be stored: %s\n", file_prefs->Path().c_str(),
                     file_prefs->LastUnstoredReason().c_str());
    return code;
#else
    std::fprintf(stderr, "duochess: this build has no window; use --headless\n");
    return 1;
#endif
}

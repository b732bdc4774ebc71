/*
 * Writes an exported file to a folder and copies its text to the clipboard, reporting both results
 * in one outcome. A folder given at construction wins; otherwise DocumentsFolder() searches the
 * environment and the desktop's settings afresh on each export. DocumentsFolderIn() only parses
 * text, so it takes the home folder as an argument. An empty string means "not found" throughout,
 * and ExportFile() turns it into a failure.
 */
#include "Platform/Desktop/DesktopDevice.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "Platform/TextFile.h"

namespace duo::desktop {

namespace {

std::string Environment(const char* name)
{
    // getenv gives null for an unset name, which a std::string must not be built from; unset and
    // empty thus look alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}

std::string DesktopDevice::DocumentsFolderIn(const std::string& user_dirs, const std::string& home)
{
    // Lines such as XDG_DOCUMENTS_DIR="$HOME/Documents": a path in quotes,
    // absolute or starting with $HOME; the last such line counts.
    std::istringstream lines(user_dirs);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        size_t end = value.find_last_not_of(" \t\r");
        value = end == std::string::npos ? "" : value.substr(0, end + 1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty())
                continue;
            // With home "/home/me", "$HOME/Docs" leaves "/Docs" and gives "/home/me/Docs";
            // "$HOMEWORK" leaves "WORK" and is skipped.
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/')
                continue;
            found = home + rest;
        } else if (!value.empty() && value.front() == '/') {
            // A relative or empty value changes nothing, so a folder from an earlier line stands.
            found = value;
        }
    }
    // "/home/me/" becomes "/home/me", while the root "/" stays whole.
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return found;
}

std::string DesktopDevice::DocumentsFolder()
{
    std::string named = Environment("XDG_DOCUMENTS_DIR");
    if (!named.empty() && named.front() == '/')
        return named;
    std::string home = Environment("HOME");
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/')
        config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        // A file that cannot be opened yields empty text, which names no folder, so the fallback
        // below applies.
        std::ifstream in(config + "/user-dirs.dirs");
        std::stringstream text;
        text << in.rdbuf();
        if (std::string folder = DocumentsFolderIn(text.str(), home); !folder.empty())
            return folder;
    }
    return home.empty() ? "" : home + "/Documents";
}

ExportOutcome DesktopDevice::ExportFile(const ExportedFile& file)
{
    std::string folder = m_folder.empty() ? DocumentsFolder() : m_folder;
    if (folder.empty())
        return ExportOutcome::Failure("there is no documents folder (HOME is not set)");
    WrittenFile written = CreateTextFile(folder, file.FileName, file.Text);
    ExportOutcome outcome;
    // Path is filled only on success and Problem only on failure.
    if (written.Ok()) {
        outcome.Result = ExportOutcome::Kind::Saved;
        outcome.Path = written.Path;
    } else {
        outcome.Problem = written.Problem;
    }
    // The clipboard takes the text even when the file could not be written.
    outcome.Copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(file.Text.c_str()) == 0;
    return outcome;
}

}

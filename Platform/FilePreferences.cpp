#include "FilePreferences.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define DUO_HAVE_FSYNC 1
#endif

#include "Log.h"

namespace duo {

namespace fs = std::filesystem;

FilePreferences::FilePreferences(std::string path)
    : m_path(std::move(path))
{
    Load();
}

std::string FilePreferences::DefaultPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path();
    return (base / "duochess" / "prefs.json").string();
}

void FilePreferences::Load()
{
    std::error_code error;
    if (!fs::exists(m_path, error))
        return;
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string content = buffer.str();

    bool ok = false;
    std::map<std::string, Value> values;
    if (in) {
        auto json = nlohmann::json::parse(content, nullptr, false);
        if (!json.is_discarded() && json.is_object()) {
            ok = true;
            for (auto& [key, value] : json.items()) {
                if (value.is_number_integer() && value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX)
                    values[key] = value.get<int>();
                else if (value.is_string())
                    values[key] = value.get<std::string>();
                else
                    ok = false;
            }
        }
    }
    if (ok) {
        m_values = std::move(values);
        return;
    }

    // Keep the damaged file for whoever wants to look at it, and start afresh.
    std::string aside = m_path + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 1; fs::exists(aside, error); ++n)
        aside = m_path + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    fs::rename(m_path, aside, error);
    if (error) {
        Log::Error("The preferences file " + m_path + " cannot be read and could not be moved aside (" +
                   error.message() + "); starting with defaults and leaving it untouched.");
        // Never overwrite a file we could not set aside.
        m_frozen = true;
    } else {
        m_setAside = aside;
        Log::Error("The preferences file " + m_path + " cannot be read; it was moved to " + aside +
                   " and the game starts with defaults.");
    }
}

void FilePreferences::Changed(const std::string&)
{
    if (m_frozen) {
        Log::Error("Preferences are kept in memory only: " + m_path + " is unreadable and could not be set aside.");
        m_lastWriteOk = false;
        return;
    }
    m_lastWriteOk = Write();
}

bool FilePreferences::Write()
{
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : m_values) {
        if (auto* i = std::get_if<int>(&value))
            json[key] = *i;
        else
            json[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a stored name must not lose the file: replace it.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code error;
    fs::path target(m_path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    std::string temp = m_path + ".tmp";

#ifdef DUO_HAVE_FSYNC
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("Cannot write preferences to " + temp + ": " + std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Log::Error("Cannot write preferences to " + temp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error("Cannot flush preferences to " + temp + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        Log::Error("Cannot replace " + m_path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
#else
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::Error("Cannot write preferences to " + temp);
            return false;
        }
    }
    fs::rename(temp, m_path, error);
    if (error) {
        Log::Error("Cannot replace " + m_path + ": " + error.message());
        return false;
    }
    return true;
#endif
}

}

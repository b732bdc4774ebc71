// Real files for the preferences tests: a fresh folder for each test, raw
// reads and writes, and a child process in which a test may give up root or
// mount a small filesystem of its own.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace prefstest {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
            ("duochess-prefs-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
        fs::create_directories(path);
        // Open to every user, so that a child that gave up root can look in.
        fs::permissions(path, fs::perms::all);
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void WriteRaw(const fs::path& p, const std::string& content)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string ReadRaw(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Runs `body` in a child process and returns what it reported: "" when all
// was well, "SKIP: why" when the machine does not allow the test, or what
// went wrong. The child is stopped after `seconds`, so a hang is a failure.
inline std::string InChild(const std::function<std::string()>& body, unsigned seconds = 30)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(pipe_fds[0]);
        ::alarm(seconds);
        std::string report = body();
        ssize_t ignored = ::write(pipe_fds[1], report.data(), report.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "the child was stopped by signal " + std::to_string(WTERMSIG(status)) + " after: " + report;
    return report;
}

// In a child: go on as the unprivileged user "nobody" when running as root,
// so that file permissions apply. False when that is not possible.
inline bool GiveUpRoot()
{
    if (::geteuid() != 0)
        return true;
    constexpr uid_t Nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 &&
        ::setresuid(Nobody, Nobody, Nobody) == 0;
}

// In a child: mounts a tmpfs of `size` on `dir` in a mount namespace of the
// child's own, so that nothing outside sees it. "" when mounted, otherwise why not.
inline std::string MountSmallDisk(const std::string& dir, const std::string& size)
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("cannot make a mount namespace: ") + std::strerror(errno);
    } else {
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("cannot make a user and mount namespace: ") + std::strerror(errno);
        auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into the namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make mounts private: ") + std::strerror(errno);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

// Fills the filesystem that holds `dir` to the last byte.
inline void FillDisk(const std::string& dir)
{
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

}

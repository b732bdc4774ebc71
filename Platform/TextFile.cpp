#include "TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duo {

namespace fs = std::filesystem;

namespace {

constexpr int MaxNameTries = 999;

std::string Reason(int error) { return std::strerror(error); }

// Writes all of `text` to `fd` and makes it durable; closes `fd` whatever
// happens. Returns the errno of the first failure, or 0.
int WriteAndClose(int fd, std::string_view text)
{
    size_t written = 0;
    while (written < text.size()) {
        // One write may take only part of the text: if 4096 of 10000 bytes go out, the next round
        // continues at byte 4096.
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
            int error = errno;
            ::close(fd);
            return error;
        }
        written += static_cast<size_t>(n);
    }
    // These two codes mean that the target does not support syncing, not that data was lost.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        int error = errno;
        ::close(fd);
        return error;
    }
    // Some file systems report a failed write only on close.
    return ::close(fd) == 0 ? 0 : errno;
}

std::string NumberedName(const std::string& name, int number)
{
    if (number == 1)
        return name;
    // The number goes before the last dot: "notes.txt" with 2 becomes "notes-2.txt", and
    // "a.tar.gz" becomes "a.tar-2.gz".
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    return stem + "-" + std::to_string(number) + extension;
}

std::string FolderOf(const std::string& path)
{
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// The mode a new file gets: readable by all, as the user's mask allows.
mode_t NewFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A file of the game's own in `folder`, made anew under a name no other file
// has, holding the whole of `text`, flushed: the one way the game writes a
// file it hands out. Nothing else is ever opened for writing, so no file that
// was there (a link, a FIFO, a device, the player's own file) is followed or
// written into. Its path, or empty with the errno in `error`.
std::string WriteTemporary(const std::string& folder, std::string_view text, mode_t mode, int& error)
{
    std::string temp = (fs::path(folder) / ".duochess-XXXXXX").string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return "";
    }
    if (::fchmod(fd, mode) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return "";
    }
    error = WriteAndClose(fd, text);
    if (error != 0) {
        ::unlink(temp.c_str());
        return "";
    }
    return temp;
}

// Makes a new file at `path` holding `text`, where nothing is yet (a link
// there, even one that leads nowhere, counts as something). Returns 0 or the
// errno: EEXIST or ELOOP when the name is taken.
int WriteNewFile(const std::string& path, std::string_view text)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, NewFileMode());
    if (fd < 0)
        return errno;
    int failure = WriteAndClose(fd, text);
    if (failure != 0)
        ::unlink(path.c_str());
    return failure;
}

// Why the game will not replace what is at `path`, when it is there and is
// not a plain file.
std::string NotPlain(const std::string& path, const struct stat& st)
{
    const char* what = S_ISLNK(st.st_mode) ? "a symbolic link"
        : S_ISDIR(st.st_mode)              ? "a folder"
        : S_ISFIFO(st.st_mode)             ? "a FIFO"
        : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
        : S_ISSOCK(st.st_mode)             ? "a socket"
                                           : "not a plain file";
    return path + " is " + what + ", not a plain file; it is left as it is";
}

// Makes the rename or link that put a file in place durable.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}

bool IsPlainFileName(std::string_view name)
{
    // Refusing a leading dot also rules out "." and "..". The length limit leaves room for a
    // suffix such as "-999".
    if (name.empty() || name.size() > 200 || name.front() == '.')
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

WrittenFile WriteTextFile(const std::string& path, std::string_view text)
{
    WrittenFile result;
    if (path.empty()) {
        result.Problem = "no file was named";
        return result;
    }
    // Only a plain file, or nothing, is replaced; nothing at the path is
    // followed.
    struct stat before {};
    bool exists = ::lstat(path.c_str(), &before) == 0;
    if (!exists && errno != ENOENT) {
        result.Problem = "cannot write " + path + ": " + Reason(errno);
        return result;
    }
    if (exists && !S_ISREG(before.st_mode)) {
        result.Problem = NotPlain(path, before);
        return result;
    }
    int error = 0;
    std::string folder = FolderOf(path);
    std::string temp = WriteTemporary(folder, text, exists ? (before.st_mode & 07777) : NewFileMode(), error);
    if (temp.empty()) {
        result.Problem = "cannot write " + path + ": " + Reason(error);
        return result;
    }
    // What was put at the path while the text was written is not replaced
    // either.
    struct stat now {};
    bool still = ::lstat(path.c_str(), &now) == 0;
    if (still && !S_ISREG(now.st_mode)) {
        ::unlink(temp.c_str());
        result.Problem = NotPlain(path, now);
        return result;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        result.Problem = "cannot write " + path + ": " + Reason(error);
        return result;
    }
    SyncFolder(folder);
    result.Path = path;
    return result;
}

WrittenFile CreateTextFile(const std::string& folder, const std::string& file_name, std::string_view text)
{
    WrittenFile result;
    if (!IsPlainFileName(file_name)) {
        result.Problem = "\"" + file_name + "\" is not a plain file name";
        return result;
    }
    if (folder.empty()) {
        result.Problem = "no folder was named";
        return result;
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    if (!fs::is_directory(folder, ignored)) {
        result.Problem = "cannot make the folder " + folder;
        return result;
    }
    int error = 0;
    std::string temp = WriteTemporary(folder, text, NewFileMode(), error);
    if (temp.empty()) {
        result.Problem = "cannot write in " + folder + ": " + Reason(error);
        return result;
    }
    // The whole file is put in place under the first free name: linked in,
    // so that a name taken by anything is never replaced; on a disk that
    // keeps no links (a memory card's) it is made anew under the free name.
    bool linking = true;
    for (int number = 1; number <= MaxNameTries; ++number) {
        std::string path = (fs::path(folder) / NumberedName(file_name, number)).string();
        int failure = linking ? (::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno) : WriteNewFile(path, text);
        if (linking && (failure == EPERM || failure == EOPNOTSUPP || failure == ENOSYS)) {
            linking = false;
            ::unlink(temp.c_str());
            failure = WriteNewFile(path, text);
        }
        if (failure == EEXIST || failure == ELOOP)
            continue;
        if (linking)
            ::unlink(temp.c_str());
        if (failure != 0) {
            result.Problem = "cannot write " + path + ": " + Reason(failure);
            return result;
        }
        SyncFolder(folder);
        result.Path = path;
        return result;
    }
    if (linking)
        ::unlink(temp.c_str());
    result.Problem = "the folder " + folder + " already holds too many files of that name";
    return result;
}

}

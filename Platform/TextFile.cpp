/*
 * Writes text to disk in two ways: WriteTextFile replaces a file through a temporary one and a
 * rename, while CreateTextFile picks an unused name and leaves existing files alone. Both send the
 * bytes through WriteAndClose and report failure in Problem; Path is filled in only on success.
 */
#include "TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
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
    fs::path target(path);
    if (fs::is_directory(target)) {
        result.Problem = path + " is a folder";
        return result;
    }
    // Lies in the same folder, so the rename stays within one file system and swaps the file in
    // one step; until then the old content is intact.
    std::string temp = path + ".part";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result.Problem = "cannot write " + path + ": " + Reason(errno);
        return result;
    }
    if (int error = WriteAndClose(fd, text); error != 0) {
        ::unlink(temp.c_str());
        result.Problem = "cannot write " + path + ": " + Reason(error);
        return result;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        result.Problem = "cannot write " + path + ": " + Reason(error);
        return result;
    }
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
    std::error_code error;
    // The error is not looked at, since the test that follows decides: a folder that already
    // exists is fine.
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        result.Problem = "cannot make the folder " + folder;
        return result;
    }
    for (int number = 1; number <= MaxNameTries; ++number) {
        std::string path = (fs::path(folder) / NumberedName(file_name, number)).string();
        // O_EXCL makes finding a free name and taking it a single step, so two writers cannot end
        // up with the same file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            // A name held by a file or a symbolic link counts as taken; any other error would meet
            // the next name too, so it ends the search.
            if (errno == EEXIST || errno == ELOOP)
                continue;
            result.Problem = "cannot write in " + folder + ": " + Reason(errno);
            return result;
        }
        if (int failure = WriteAndClose(fd, text); failure != 0) {
            ::unlink(path.c_str());
            result.Problem = "cannot write " + path + ": " + Reason(failure);
            return result;
        }
        result.Path = path;
        return result;
    }
    result.Problem = "the folder " + folder + " already holds too many files of that name";
    return result;
}

}

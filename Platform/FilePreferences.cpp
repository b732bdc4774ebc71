#include "FilePreferences.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "Utf8.h"

namespace duo {

namespace fs = std::filesystem;

namespace {

using Value = PreferencesStore::Value;
using Json = nlohmann::json;

// Why a call failed, in words a player understands.
std::string ReadReason(int error)
{
    if (error == EACCES || error == EPERM)
        return "the game is not allowed to read it";
    return std::strerror(error);
}

// Why a write failed, in words a player understands.
std::string PlainReason(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "there is no space left on the disk";
    case EACCES:
    case EPERM:
        return "the game is not allowed to write there";
    case EROFS:
        return "the disk is read-only";
    case ENOENT:
    case ENOTDIR:
        return "its folder does not exist";
    case EIO:
        return "the disk reported an error";
    case ELOOP:
        return "its path goes round in a loop of links";
    default:
        break;
    }
    std::string text = std::strerror(error);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now, saying whether the close reported an error.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The file a path leads to through any symbolic links; the path itself when
// it is not a link or does not exist yet.
std::optional<std::string> FollowLinks(const std::string& path, std::string& reason)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size()) {
            reason = current + " is a link that cannot be followed";
            return std::nullopt;
        }
        fs::path target(std::string(buffer.data(), static_cast<size_t>(n)));
        current = target.is_absolute() ? target.string() : (fs::path(current).parent_path() / target).string();
    }
    reason = path + " leads through too many links";
    return std::nullopt;
}

// JSON strings are UTF-8, but a file may hold a stray byte. Each string that
// holds one has its malformed bytes replaced by U+FFFD so that the rest of the
// file can be read, and is noted by its place among the file's strings. A
// number too large for any double, which the JSON reader refuses, becomes
// null: it is as unreadable as a value, but it must not hide the others.
std::string MendText(std::string_view text, std::vector<bool>& mended)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            size_t end = i + 1;
            while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0')
                ++end;
            std::string number(text.substr(i, end - i));
            out += std::isinf(std::strtod(number.c_str(), nullptr)) ? "null" : number;
            i = end;
            continue;
        }
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        // A string token; bytes of multi-byte sequences are never '"' or '\'.
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        end = std::min(end + 1, text.size());
        std::string_view token = text.substr(i, end - i);
        bool valid = IsValidUtf8(token);
        mended.push_back(!valid);
        out += valid ? std::string(token) : ValidUtf8(token);
        i = end;
    }
    return out;
}

// Reads a flat JSON object of preferences: ints in range and strings are
// values; any other value, or a string that held a malformed byte, is an
// unreadable entry. False when the text is not a JSON object at all.
class FlatReader : public nlohmann::json_sax<Json> {
public:
    FlatReader(const std::vector<bool>& mended, std::map<std::string, Value>& values, std::set<std::string>& unreadable)
        : m_mended(mended)
        , m_values(values)
        , m_unreadable(unreadable)
    {
    }

    bool null() override { return Other(); }
    bool boolean(bool) override { return Other(); }
    bool number_integer(number_integer_t value) override { return Number(value >= INT_MIN && value <= INT_MAX, value); }
    bool number_unsigned(number_unsigned_t value) override
    {
        bool in_range = value <= static_cast<number_unsigned_t>(INT_MAX);
        return Number(in_range, in_range ? static_cast<long long>(value) : 0);
    }
    bool number_float(number_float_t, const string_t&) override { return Other(); }
    bool binary(binary_t&) override { return Other(); }
    bool string(string_t& value) override
    {
        bool mended = NextMended();
        if (m_depth != 1)
            return m_depth > 1;
        if (mended || m_keyMended)
            return Unreadable();
        Keep(value);
        return true;
    }
    bool key(string_t& name) override
    {
        bool mended = NextMended();
        if (m_depth == 1) {
            m_key = name;
            m_keyMended = mended;
        }
        return true;
    }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override
    {
        // A top-level array is not a preferences file.
        return m_depth == 0 ? false : Open();
    }
    bool end_object() override { return --m_depth >= 0; }
    bool end_array() override { return --m_depth >= 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool NextMended() { return m_next < m_mended.size() && m_mended[m_next++]; }
    bool Other()
    {
        if (m_depth == 0)
            return false;
        return m_depth > 1 || Unreadable();
    }
    bool Number(bool in_range, long long value)
    {
        if (m_depth != 1)
            return m_depth > 1;
        if (!in_range || m_keyMended)
            return Unreadable();
        Keep(static_cast<int>(value));
        return true;
    }
    bool Open()
    {
        if (m_depth == 1)
            Unreadable();
        ++m_depth;
        return true;
    }
    void Keep(Value value)
    {
        // The last of duplicate keys counts, as it does in every JSON reader.
        m_unreadable.erase(m_key);
        m_values[m_key] = std::move(value);
    }
    bool Unreadable()
    {
        m_values.erase(m_key);
        m_unreadable.insert(m_key);
        return true;
    }

    const std::vector<bool>& m_mended;
    std::map<std::string, Value>& m_values;
    std::set<std::string>& m_unreadable;
    size_t m_next = 0;
    int m_depth = 0;
    std::string m_key;
    bool m_keyMended = false;
};

// What a path holds, as the store sees it.
struct FileContents {
    enum class State { Missing, Read, NotJson, Refused };
    State What = State::Missing;
    std::map<std::string, Value> Values;
    std::set<std::string> Unreadable;
    std::string Bytes;  // as read, to keep a copy of a file that needs repair
    std::string Reason; // why it was refused
    struct stat Stat {};

    bool NeedsRepair() const { return What == State::NotJson || !Unreadable.empty(); }
};

FileContents Refusal(std::string reason)
{
    FileContents contents;
    contents.What = FileContents::State::Refused;
    contents.Reason = std::move(reason);
    return contents;
}

std::string NotAFile(const std::string& path, const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return path + " is a folder, not a file";
    return path + " is not a plain file";
}

// Why the store may not use `path` (no link), from a look at it alone: it is
// there but no regular file of a sane size. Nothing when it may, with
// `exists` saying whether there is a file yet.
std::optional<std::string> RefusalAtSight(const std::string& path, bool& exists)
{
    struct stat st {};
    exists = false;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return "the game cannot look at " + path + " (" + ReadReason(errno) + ")";
    }
    if (!S_ISREG(st.st_mode))
        return NotAFile(path, st);
    if (static_cast<unsigned long long>(st.st_size) > FilePreferences::MaxFileBytes)
        return path + " is too large to be a preferences file";
    exists = true;
    return std::nullopt;
}

// Reads the file at `path` (no link), refusing anything but a regular file
// of a sane size. A FIFO or a device is never opened.
FileContents ReadContents(const std::string& path)
{
    bool exists = false;
    if (auto refusal = RefusalAtSight(path, exists))
        return Refusal(*refusal);
    if (!exists)
        return {};
    // Non-blocking, so that a FIFO put there since the look above cannot hang
    // the game; the look again through the descriptor decides.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
        if (errno == ENOENT)
            return {};
        return Refusal("the game cannot read " + path + " (" + ReadReason(errno) + ")");
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Refusal(NotAFile(path, st));

    FileContents contents;
    contents.Stat = st;
    std::string& bytes = contents.Bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Refusal("the game cannot read " + path + " (" + ReadReason(errno) + ")");
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > FilePreferences::MaxFileBytes)
            return Refusal(path + " is too large to be a preferences file");
    }
    // An empty file holds nothing, and there is nothing in it to keep.
    if (bytes.empty()) {
        contents.What = FileContents::State::Read;
        return contents;
    }
    std::vector<bool> mended;
    std::string text = MendText(bytes, mended);
    FlatReader reader(mended, contents.Values, contents.Unreadable);
    if (Json::sax_parse(text, &reader)) {
        contents.What = FileContents::State::Read;
    } else {
        contents.What = FileContents::State::NotJson;
        contents.Values.clear();
        contents.Unreadable.clear();
    }
    return contents;
}

std::string FileText(const std::map<std::string, Value>& values)
{
    Json json = Json::object();
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            json[key] = *i;
        else
            json[key] = std::get<std::string>(value);
    }
    // Keys come from the game and texts are kept as UTF-8, but a key with a
    // stray byte must not lose the file: replace it.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Takes the lock beside the file, waiting a little for another copy of the
// game that holds it.
bool TakeLock(const std::string& target, const Descriptor& lock, std::string& reason)
{
    std::string path = target + ".lock";
    if (!lock.Valid()) {
        reason = PlainReason(errno);
        Log::Error("Cannot open the preferences lock " + path + ": " + std::strerror(errno));
        return false;
    }
    auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(FilePreferences::LockWaitSeconds);
    for (;;) {
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason = PlainReason(errno);
            Log::Error("Cannot lock " + path + ": " + std::strerror(errno));
            return false;
        }
        if (std::chrono::steady_clock::now() > give_up) {
            reason = "another copy of the game kept the file busy";
            Log::Error("Cannot lock " + path + ": another process held it for " +
                       std::to_string(FilePreferences::LockWaitSeconds) + " s.");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Temporary files that writers killed before their rename left behind. Every
// writer holds the lock while its temporary file exists, so under the lock
// any that is there is stale. (Older versions used NAME.tmp.)
void RemoveStaleTemporaries(const fs::path& target)
{
    std::string stem = target.filename().string() + ".tmp";
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name == stem || (name.size() == stem.size() + 7 && name.compare(0, stem.size() + 1, stem + "-") == 0)) {
            std::error_code ignored;
            if (it->is_regular_file(ignored))
                fs::remove(it->path(), ignored);
        }
    }
}

// Keeps the file as it was read, before it is replaced by a repaired one.
std::optional<std::string> KeepCopy(const std::string& target, const FileContents& found, std::string& reason)
{
    std::string stamp = target + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 0; n < 1000; ++n) {
        std::string aside = n == 0 ? stamp : stamp + "-" + std::to_string(n);
        Descriptor fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            reason = PlainReason(errno);
            Log::Error("Cannot keep a copy of the damaged preferences in " + aside + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (!WriteAll(fd.Get(), found.Bytes) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
            reason = PlainReason(errno);
            Log::Error("Cannot keep a copy of the damaged preferences in " + aside + ": " + std::strerror(errno));
            ::unlink(aside.c_str());
            return std::nullopt;
        }
        return aside;
    }
    reason = "the old file could not be kept";
    return std::nullopt;
}

}

FilePreferences::FilePreferences(std::string path)
    : m_path(std::move(path))
{
    std::string reason;
    auto target = FollowLinks(m_path, reason);
    FileContents found = target ? ReadContents(*target) : Refusal(reason);
    switch (found.What) {
    case FileContents::State::Missing:
        break;
    case FileContents::State::Read:
        m_values = std::move(found.Values);
        m_unreadable = std::move(found.Unreadable);
        if (!m_unreadable.empty()) {
            m_opening.What = OpeningNews::Finding::SomeUnreadable;
            std::string keys;
            for (auto& key : m_unreadable)
                keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
            Log::Error("Some values in " + m_path + " cannot be read (" + keys +
                       "); they read as defaults, every other value is kept, and the file is kept as it is "
                       "beside the repaired one when the game next writes.");
        }
        break;
    case FileContents::State::NotJson:
        m_opening.What = OpeningNews::Finding::AllUnreadable;
        Log::Error("The preferences file " + m_path + " cannot be read; the game starts with defaults, and the file "
                   "is kept as it is beside the new one when the game next writes.");
        break;
    case FileContents::State::Refused:
        m_opening.What = OpeningNews::Finding::Refused;
        m_opening.Reason = found.Reason;
        Log::Error("The preferences cannot be kept: " + found.Reason + ". It is left as it is, and nothing will be stored.");
        break;
    }
}

std::string FilePreferences::DefaultPath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    std::error_code error;
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path(error);
    return (base / "duochess" / "prefs.json").string();
}

WriteResult FilePreferences::StoreChange(const std::string& key, const Value& value)
{
    auto refuse = [&](std::string reason, const std::string& detail) {
        Log::Error("The preference \"" + key + "\" was not stored in " + m_path + ": " + detail);
        return WriteResult::Refused(std::move(reason));
    };

    std::string reason;
    auto followed = FollowLinks(m_path, reason);
    if (!followed)
        return refuse(reason, reason + ".");
    const std::string& target = *followed;
    fs::path target_path(target);
    // The folder of the path as given is made; a link's target folder is not.
    if (target == m_path && target_path.has_parent_path()) {
        std::error_code ignored;
        fs::create_directories(target_path.parent_path(), ignored);
    }

    // Nothing is made beside a path that is not ours.
    bool present = false;
    if (auto refusal = RefusalAtSight(target, present))
        return refuse(*refusal, *refusal + "; it is left as it is.");
    Descriptor lock(::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
    if (!TakeLock(target, lock, reason))
        return WriteResult::Refused(reason);

    // Another copy of the game may have written since this one read the file:
    // read it again, and change only what this copy changed.
    FileContents found = ReadContents(target);
    if (found.What == FileContents::State::Refused)
        return refuse(found.Reason, found.Reason + "; it is left as it is.");
    bool exists = found.What != FileContents::State::Missing;
    if (exists && (::access(target.c_str(), W_OK) != 0 || (found.Stat.st_mode & 0222) == 0))
        return refuse("the file is read-only", target + " is read-only; it is left as it is.");

    std::map<std::string, Value> merged = std::move(found.Values);
    for (const std::string& pending : m_pending)
        if (auto it = m_values.find(pending); it != m_values.end())
            merged[pending] = it->second;
    merged[key] = value;
    std::string text = FileText(merged);

    RemoveStaleTemporaries(target_path);
    std::string temp = target + ".tmp-XXXXXX";
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.Valid())
        return refuse(PlainReason(errno), "cannot make a temporary file beside " + target + ": " + std::strerror(errno));
    auto fail = [&](const std::string& what) {
        int error = errno;
        ::unlink(temp.c_str());
        return refuse(PlainReason(error), what + " " + temp + ": " + std::strerror(error));
    };
    // The new file keeps the old one's mode and, where the game may, its owner.
    mode_t mode = exists ? (found.Stat.st_mode & 0777) : 0600;
    if (::fchmod(fd.Get(), mode) != 0)
        return fail("cannot set the mode of");
    if (exists && (found.Stat.st_uid != ::geteuid() || found.Stat.st_gid != ::getegid())) {
        // Only a privileged game can give the file back to its owner; any
        // other keeps it as its own, as it would a new file.
        if (::fchown(fd.Get(), found.Stat.st_uid, found.Stat.st_gid) != 0)
            Log::Info("The preferences file " + target + " now belongs to the game's user.");
    }
    if (!WriteAll(fd.Get(), text))
        return fail("cannot write");
    if (::fsync(fd.Get()) != 0 || !fd.Close())
        return fail("cannot flush");

    std::string kept;
    if (found.NeedsRepair() && !found.Bytes.empty()) {
        auto copy = KeepCopy(target, found, reason);
        if (!copy) {
            ::unlink(temp.c_str());
            return WriteResult::Refused(reason);
        }
        kept = *copy;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot put in place");
    // Make the rename itself durable.
    std::string folder = target_path.has_parent_path() ? target_path.parent_path().string() : ".";
    if (Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.Valid())
        ::fsync(dir.Get());

    if (!kept.empty()) {
        m_keptCopy = kept;
        Log::Warning("The preferences file " + target + " was repaired; the old one is kept as " + kept + ".");
    }
    m_values = std::move(merged);
    m_unreadable.clear();
    m_pending.clear();
    return {};
}

}

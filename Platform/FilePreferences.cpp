#include "FilePreferences.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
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

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character of a \uXXXX escape starting at `at`, or -1 when there is none.
long EscapedUnit(std::string_view text, size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    long unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        int digit = HexValue(text[k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// A string token (both its quotes included) as the JSON reader takes it whole:
// each raw control character, escape JSON does not have (\x), \u escape
// without four hex digits, or half of a surrogate pair standing alone is
// replaced by \ufffd. Sets `bad` when anything was.
std::string SoundString(std::string_view token, bool& bad)
{
    std::string out;
    out.reserve(token.size());
    size_t end = token.size() - 1;
    out += '"';
    for (size_t i = 1; i < end;) {
        unsigned char c = static_cast<unsigned char>(token[i]);
        if (c < 0x20) {
            out += "\\ufffd";
            bad = true;
            ++i;
            continue;
        }
        if (c != '\\') {
            out += token[i++];
            continue;
        }
        char kind = i + 1 < end ? token[i + 1] : '\0';
        if (kind && std::strchr("\"\\/bfnrt", kind)) {
            out.append(token.substr(i, 2));
            i += 2;
            continue;
        }
        long unit = EscapedUnit(token.substr(0, end), i);
        if (unit >= 0xD800 && unit < 0xDC00) {
            long low = EscapedUnit(token.substr(0, end), i + 6);
            if (low >= 0xDC00 && low < 0xE000) {
                out.append(token.substr(i, 12));
                i += 12;
                continue;
            }
        } else if (unit >= 0 && (unit < 0xDC00 || unit >= 0xE000)) {
            out.append(token.substr(i, 6));
            i += 6;
            continue;
        }
        // A bad escape: its backslash and letter, or a whole lone half.
        out += "\\ufffd";
        bad = true;
        i += unit >= 0 ? 6 : 2;
    }
    out += '"';
    return out;
}

// JSON strings are UTF-8 text with JSON's own escapes, but a file may hold a
// stray byte, a raw tab or a bad escape in one. Each string that holds one is
// mended (malformed bytes and bad escapes replaced by U+FFFD) so that the rest
// of the file can be read, and is noted by its place among the file's strings:
// its value is unreadable, and no other. A number too large for any double,
// which the JSON reader refuses, becomes null: it is as unreadable as a
// value, but it must not hide the others.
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
        bool bad = !IsValidUtf8(token);
        std::string as_text = bad ? ValidUtf8(token) : std::string(token);
        // A string cut off by the end of the file is left to the reader,
        // which finds the file's structure broken.
        bool closed = token.size() >= 2 && token.back() == '"';
        std::string sound = closed ? SoundString(as_text, bad) : as_text;
        mended.push_back(bad);
        out += sound;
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

enum class LockTaken { Yes, Busy, Failed };

// Takes the lock beside the file, waiting at most `wait` seconds for another
// copy of the game that holds it.
LockTaken TakeLock(const std::string& target, const Descriptor& lock, double wait, std::string& reason)
{
    std::string path = target + ".lock";
    if (!lock.Valid()) {
        reason = PlainReason(errno);
        Log::Error("Cannot open the preferences lock " + path + ": " + std::strerror(errno));
        return LockTaken::Failed;
    }
    auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    for (;;) {
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) == 0)
            return LockTaken::Yes;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason = PlainReason(errno);
            Log::Error("Cannot lock " + path + ": " + std::strerror(errno));
            return LockTaken::Failed;
        }
        if (std::chrono::steady_clock::now() >= give_up)
            return LockTaken::Busy;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Whether `values` hold `expected` under `key`, as a text store reads it: a
// missing key holds "", a value that could not be read holds nothing.
bool FileHoldsText(const std::map<std::string, Value>& values, const std::set<std::string>& unreadable,
    const std::string& key, const std::string& expected)
{
    auto it = values.find(key);
    if (it == values.end())
        return expected.empty() && !unreadable.contains(key);
    auto* text = std::get_if<std::string>(&it->second);
    return text && *text == expected;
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
    // A write while others already wait for the busy file does not wait
    // again: it is written now if the file is free, or joins them.
    Outcome outcome = Commit(&key, &value, nullptr, m_waiting ? 0 : LockWaitSeconds);
    if (outcome.Busy) {
        if (!m_waiting)
            Log::Warning("Another copy of the game is writing " + m_path +
                         "; the change to \"" + key + "\" is written as soon as the file is free.");
        m_waiting = true;
    }
    return outcome.Result;
}

WriteResult FilePreferences::StoreChangeIf(const std::string& key, const Value& value, const std::string& expected)
{
    // What the key holds must be asked under the lock, so this write cannot
    // wait for a later frame: a busy file refuses it.
    Outcome outcome = Commit(&key, &value, &expected, m_waiting ? 0 : LockWaitSeconds);
    if (outcome.Busy)
        return WriteResult::Refused("another copy of the game is writing the saved data; try again in a moment");
    return outcome.Result;
}

void FilePreferences::TryWaitingWrites(double real_seconds)
{
    if (!m_waiting)
        return;
    if (m_waitingSince < 0)
        m_waitingSince = m_nextTry = real_seconds;
    if (real_seconds + 1e-9 < m_nextTry)
        return;
    Outcome outcome = Commit(nullptr, nullptr, nullptr, 0);
    if (outcome.Busy) {
        m_nextTry = real_seconds + RetrySeconds;
        if (!m_busyTold && real_seconds - m_waitingSince + 1e-9 >= BusyTellSeconds) {
            m_busyTold = true;
            Log::Warning("Another copy of the game has kept " + m_path + " busy for " + std::to_string(BusyTellSeconds) +
                         " s; the changes wait and are written as soon as it is free.");
            NoteWaitingNews({WaitingNews::Finding::StillBusy, ""});
        }
        return;
    }
    EndWaiting();
    if (!outcome.Result) {
        NoteUnstored(outcome.Result.Reason);
        NoteWaitingNews({WaitingNews::Finding::NotStored, outcome.Result.Reason});
    }
}

double FilePreferences::SecondsUntilRetry(double real_seconds) const
{
    if (!m_waiting)
        return std::numeric_limits<double>::infinity();
    return m_waitingSince < 0 ? 0 : std::max(0.0, m_nextTry - real_seconds);
}

WriteResult FilePreferences::FinishWaitingWrites(double wait_seconds)
{
    if (!m_waiting)
        return {};
    Outcome outcome = Commit(nullptr, nullptr, nullptr, wait_seconds);
    EndWaiting();
    if (outcome.Busy) {
        Log::Error("Another copy of the game kept " + m_path + " busy; the changes that waited for it are not stored.");
        outcome.Result = WriteResult::Refused("another copy of the game kept the file busy");
    }
    if (!outcome.Result)
        NoteUnstored(outcome.Result.Reason);
    return outcome.Result;
}

void FilePreferences::EndWaiting()
{
    m_waiting = false;
    m_waitingSince = -1;
    m_nextTry = 0;
    m_busyTold = false;
}

FilePreferences::Outcome FilePreferences::Commit(
    const std::string* key, const Value* value, const std::string* expected, double lock_wait)
{
    auto refuse = [&](std::string reason, const std::string& detail) {
        Log::Error((key ? "The preference \"" + *key + "\" was" : std::string("The preferences that waited were")) +
                   " not stored in " + m_path + ": " + detail);
        return Outcome {WriteResult::Refused(std::move(reason))};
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
    switch (TakeLock(target, lock, lock_wait, reason)) {
    case LockTaken::Yes:
        break;
    case LockTaken::Busy:
        return {WriteResult::Waiting(), true};
    case LockTaken::Failed:
        return {WriteResult::Refused(reason)};
    }

    // Another copy of the game may have written since this one read the file:
    // read it again, and change only what this copy changed.
    FileContents found = ReadContents(target);
    if (found.What == FileContents::State::Refused)
        return refuse(found.Reason, found.Reason + "; it is left as it is.");
    bool exists = found.What != FileContents::State::Missing;
    if (exists && (::access(target.c_str(), W_OK) != 0 || (found.Stat.st_mode & 0222) == 0))
        return refuse("the file is read-only", target + " is read-only; it is left as it is.");

    if (expected) {
        // A key this copy has changed but not stored yet holds this copy's
        // value: that is what the file will hold once it is stored.
        bool holds = m_pending.contains(*key) ? ReadText(*key) == *expected && !HoldsUnreadable(*key)
                                              : FileHoldsText(found.Values, found.Unreadable, *key, *expected);
        if (!holds) {
            // The key reads as the file has it now.
            if (!m_pending.contains(*key)) {
                if (auto it = found.Values.find(*key); it != found.Values.end())
                    m_values[*key] = it->second;
                else
                    m_values.erase(*key);
                if (found.Unreadable.contains(*key))
                    m_unreadable.insert(*key);
                else
                    m_unreadable.erase(*key);
            }
            Log::Warning("The preference \"" + *key + "\" was written by another copy of the game meanwhile; it is "
                         "left as that copy wrote it.");
            return {WriteResult::Changed()};
        }
    }

    // The values kept for this run go along, unless they would make the file
    // larger than the store reads back: then they stay kept for this run and
    // the change goes alone.
    std::map<std::string, Value> merged = found.Values;
    for (const std::string& pending : m_pending)
        if (auto it = m_values.find(pending); it != m_values.end())
            merged[pending] = it->second;
    if (key)
        merged[*key] = *value;
    std::string text = FileText(merged);
    bool kept_back = false;
    if (text.size() > MaxFileBytes && !m_pending.empty()) {
        kept_back = true;
        merged = found.Values;
        if (key)
            merged[*key] = *value;
        text = FileText(merged);
    }
    // A file the game writes is one it can open again.
    if (text.size() > MaxFileBytes || (kept_back && !key))
        return refuse("the saved data would be larger than the game can read back",
            "the file would be " + std::to_string(text.size()) + " bytes, over the " + std::to_string(MaxFileBytes) +
                " the game reads; it is left as it is.");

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
            return {WriteResult::Refused(reason)};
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
    if (kept_back) {
        Log::Warning("Values kept for this run would make " + target + " too large to read back; they stay unstored.");
        if (m_waiting) {
            NoteUnstored("the saved data would be larger than the game can read back");
            NoteWaitingNews({WaitingNews::Finding::NotStored, "the saved data would be larger than the game can read back"});
        }
        for (const std::string& pending : m_pending)
            if (auto it = m_values.find(pending); it != m_values.end())
                merged[pending] = it->second;
    } else {
        m_pending.clear();
    }
    m_values = std::move(merged);
    m_unreadable.clear();
    m_waiting = false;
    return {};
}

}

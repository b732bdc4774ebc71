// The preferences store: int and string values under string keys. A missing
// key, a key that holds the other kind of value, or one whose stored value
// could not be read, reads as the default.
//
// Every write says whether it was stored. A write that was not stored leaves
// the key as it was, so that what the game shows is what a restart finds,
// unless the caller asks to keep the new value for this run anyway (the game
// to open, which only has to reach the next scene).
#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>

namespace duo {

// What became of one write: stored, or not and why, in plain words a player
// understands ("there is no space left on the disk").
struct WriteResult {
    bool Stored = true;
    std::string Reason;
    // Taken, but not written yet: another copy of the game is writing the
    // file. The value reads at once and the store writes it as soon as the
    // file is free (TryWaitingWrites).
    bool Later = false;
    // Not written because the key no longer held what the write was for
    // (WriteTextIfStill): another copy of the game wrote it meanwhile, and
    // the key now reads as that copy left it.
    bool ChangedMeanwhile = false;
    explicit operator bool() const { return Stored; }

    static WriteResult Refused(std::string reason) { return {false, std::move(reason)}; }
    static WriteResult Waiting() { return {true, "", true}; }
    static WriteResult Changed() { return {false, "another copy of the game wrote it meanwhile", false, true}; }
};

// What a write that cannot be stored does to the value in memory.
enum class IfNotStored {
    KeepOld,        // the key keeps what it held
    KeepForThisRun, // the new value is read until the game ends; a restart will not find it
};

// What the store found when it was opened, for the player to hear once.
struct OpeningNews {
    enum class Finding {
        Clean,
        SomeUnreadable, // some values could not be read; they read as defaults, the rest is kept
        AllUnreadable,  // nothing could be read; the game starts afresh
        Refused,        // the place is not one the store may use; nothing will be stored
    };
    Finding What = Finding::Clean;
    std::string Reason; // plain words, for Refused
};

// What became of writes that waited for a busy file, for the player to hear
// once.
struct WaitingNews {
    enum class Finding {
        None,
        StillBusy, // they have waited BusyTellSeconds and still wait
        NotStored, // the file was free at last but refused them (Reason)
    };
    Finding What = Finding::None;
    std::string Reason;
};

class PreferencesStore {
public:
    using Value = std::variant<int, std::string>;
    virtual ~PreferencesStore() = default;

    int ReadInt(const std::string& key, int fallback = 0) const;
    std::string ReadText(const std::string& key, const std::string& fallback = "") const;
    bool Contains(const std::string& key) const { return m_values.contains(key); }
    bool HoldsText(const std::string& key) const
    {
        auto it = m_values.find(key);
        return it != m_values.end() && std::holds_alternative<std::string>(it->second);
    }
    // Whether the key holds a stored value the store could not read (it
    // reads as the default until it is written again).
    bool HoldsUnreadable(const std::string& key) const { return m_unreadable.contains(key); }
    // Text is kept as UTF-8: a malformed byte in `value` becomes U+FFFD.
    WriteResult WriteInt(const std::string& key, int value, IfNotStored if_not = IfNotStored::KeepOld);
    WriteResult WriteText(const std::string& key, const std::string& value, IfNotStored if_not = IfNotStored::KeepOld);
    // Writes `value` only if the key still holds `expected` (a missing key
    // holds ""), as the stored data has it at the moment of the write, not
    // as this copy of the game last read it. When it does not, nothing is
    // written, the result says ChangedMeanwhile, and the key reads as the
    // stored data has it. Never waits for a busy file: it refuses.
    WriteResult WriteTextIfStill(const std::string& key, const std::string& expected, const std::string& value);
    const std::map<std::string, Value>& Values() const { return m_values; }

    // Writes that found the file busy wait; the frame loop calls this every
    // frame with the real time, and it tries them again when their time has
    // come. A store that never waits does nothing.
    virtual void TryWaitingWrites(double real_seconds);
    // Real seconds from `real_seconds` until waiting writes are tried again;
    // infinite when none waits.
    virtual double SecondsUntilRetry(double real_seconds) const;
    bool HasWaitingWrites() const { return m_waiting; }
    // What became of waiting writes the first time it is asked for after
    // it happened; None otherwise.
    WaitingNews TakeWaitingNews();

    const OpeningNews& Opening() const { return m_opening; }
    // The opening news the first time it is asked for, Clean after that, so
    // that the player hears it once however many scenes open.
    OpeningNews TakeOpeningNews();
    // Writes of this run that were not stored, and why the last one was not;
    // and those of one key, so that a key written often is told of once.
    int UnstoredWrites() const { return m_unstoredWrites; }
    int UnstoredWritesOf(const std::string& key) const
    {
        auto it = m_unstoredByKey.find(key);
        return it == m_unstoredByKey.end() ? 0 : it->second;
    }
    const std::string& LastUnstoredReason() const { return m_lastUnstoredReason; }

protected:
    // Makes one change lasting. A store that persists writes it here and, when
    // it is stored, may refresh m_values from what it wrote (another copy of
    // the game may have changed other keys); the keys in m_pending (kept for
    // this run but not stored yet) go along with it. The store in memory
    // stores everything.
    virtual WriteResult StoreChange(const std::string& key, const Value& value);
    // The same, only while the stored key holds `expected`; see
    // WriteTextIfStill. The store in memory asks its own values.
    virtual WriteResult StoreChangeIf(const std::string& key, const Value& value, const std::string& expected);
    // A write that waited is stored at last, or refused; for the stores
    // that let writes wait.
    void NoteWaitingNews(WaitingNews news) { m_waitingNews = std::move(news); }
    void NoteUnstored(const std::string& reason);

    std::map<std::string, Value> m_values;
    std::set<std::string> m_unreadable;
    std::set<std::string> m_pending;
    OpeningNews m_opening;
    // Whether writes wait for a busy file (their keys are in m_pending).
    bool m_waiting = false;

private:
    WriteResult Write(const std::string& key, Value value, IfNotStored if_not);

    bool m_newsTaken = false;
    int m_unstoredWrites = 0;
    std::map<std::string, int> m_unstoredByKey;
    std::string m_lastUnstoredReason;
    WaitingNews m_waitingNews;
};

// The store the game uses; a store kept in memory until one is installed.
namespace Preferences {
PreferencesStore& Store();
void Use(PreferencesStore* store);
inline int ReadInt(const std::string& key, int fallback = 0) { return Store().ReadInt(key, fallback); }
inline std::string ReadText(const std::string& key, const std::string& fallback = "")
{
    return Store().ReadText(key, fallback);
}
inline WriteResult WriteInt(const std::string& key, int value, IfNotStored if_not = IfNotStored::KeepOld)
{
    return Store().WriteInt(key, value, if_not);
}
inline WriteResult WriteText(const std::string& key, const std::string& value, IfNotStored if_not = IfNotStored::KeepOld)
{
    return Store().WriteText(key, value, if_not);
}
inline bool Contains(const std::string& key) { return Store().Contains(key); }
inline bool HoldsUnreadable(const std::string& key) { return Store().HoldsUnreadable(key); }
inline bool HoldsText(const std::string& key) { return Store().HoldsText(key); }
inline WriteResult WriteTextIfStill(const std::string& key, const std::string& expected, const std::string& value)
{
    return Store().WriteTextIfStill(key, expected, value);
}
}

}

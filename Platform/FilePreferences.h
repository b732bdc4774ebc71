// Preferences kept in one JSON file.
//
// Every write takes the file's lock (a ".lock" file beside it), reads the file
// again, applies only the keys this copy of the game changed, and replaces the
// file through a temporary file of its own in the same folder, flushed before
// the rename. Two copies of the game never lose each other's changes, and a
// crash or power cut leaves the old file or the new one, never an empty or a
// torn one. A symbolic link is written through, to its target; the file keeps
// its mode, and a file made read-only is not replaced.
//
// No write holds up the game: one that finds another copy writing waits for
// it LockWaitSeconds at most, well within a frame, and is then taken as
// waiting (it reads at once): the frame loop tries the waiting writes again
// every RetrySeconds and writes them, as they then stand, once the file is
// free; after BusyTellSeconds the player is told. At the end of a run
// FinishWaitingWrites waits for the file a little longer.
//
// Only a regular file is read or replaced: a folder, a device, a FIFO or a
// file over MaxFileBytes is refused and left exactly as it is, and no write
// makes the file larger than that: such a write is refused. A value that
// cannot be read (a string with a stray byte, a bad escape or a raw control
// character in it, or a value of a kind the store does not keep) reads as its
// default and every other value is kept; a file whose structure is not JSON
// reads as empty. Either way the file is left as it is until the game writes,
// and then the old file is kept beside the new one as NAME.damaged-TIME.
#pragma once

#include <cstddef>
#include <string>

#include "PreferencesStore.h"

namespace duo {

class FilePreferences : public PreferencesStore {
public:
    static constexpr size_t MaxFileBytes = size_t {16} << 20;
    // How long a write waits for another copy of the game to finish its own
    // before it is taken as waiting: a moment, well within a frame.
    static constexpr double LockWaitSeconds = 0.004;
    // How often waiting writes are tried again, and after how long the
    // player hears that the file stays busy.
    static constexpr double RetrySeconds = 0.1;
    static constexpr double BusyTellSeconds = 3;
    // How long the last waiting writes of a run wait for the file.
    static constexpr double FinishWaitSeconds = 3;

    explicit FilePreferences(std::string path);

    const std::string& Path() const { return m_path; }
    // Where the last repairing write kept the old file; empty until one has.
    const std::string& KeptCopy() const { return m_keptCopy; }

    // The default place: $XDG_DATA_HOME/duochess/prefs.json, or
    // ~/.local/share/duochess/prefs.json.
    static std::string DefaultPath();

    void TryWaitingWrites(double real_seconds) override;
    double SecondsUntilRetry(double real_seconds) const override;
    // Writes what waits for a busy file, waiting for it `wait_seconds` at
    // most, as the game ends; what is still not stored then counts as an
    // unstored write.
    WriteResult FinishWaitingWrites(double wait_seconds = FinishWaitSeconds);

protected:
    WriteResult StoreChange(const std::string& key, const Value& value) override;
    WriteResult StoreChangeIf(const std::string& key, const Value& value, const std::string& expected) override;

private:
    struct Outcome {
        WriteResult Result;
        bool Busy = false; // the lock stayed taken by another copy
    };
    // One write under the file's lock of what this copy changed (the values
    // kept for this run and, when given, `key`'s new value; only while the
    // file holds `expected` under it, when given), waiting for the lock
    // `lock_wait` seconds at most.
    Outcome Commit(const std::string* key, const Value* value, const std::string* expected, double lock_wait);
    void EndWaiting();

    std::string m_path;
    std::string m_keptCopy;
    double m_waitingSince = -1;
    double m_nextTry = 0;
    bool m_busyTold = false;
};

}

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
// Only a regular file is read or replaced: a folder, a device, a FIFO or a
// file over MaxFileBytes is refused and left exactly as it is. A value that
// cannot be read reads as its default and every other value is kept; a file
// that is not JSON reads as empty. Either way the file is left as it is until
// the game writes, and then the old file is kept beside the new one as
// NAME.damaged-TIME.
#pragma once

#include <cstddef>
#include <string>

#include "PreferencesStore.h"

namespace duo {

class FilePreferences : public PreferencesStore {
public:
    static constexpr size_t MaxFileBytes = size_t {16} << 20;
    // How long a write waits for another copy of the game to finish its own.
    static constexpr double LockWaitSeconds = 3;

    explicit FilePreferences(std::string path);

    const std::string& Path() const { return m_path; }
    // Where the last repairing write kept the old file; empty until one has.
    const std::string& KeptCopy() const { return m_keptCopy; }

    // The default place: $XDG_DATA_HOME/duochess/prefs.json, or
    // ~/.local/share/duochess/prefs.json.
    static std::string DefaultPath();

protected:
    WriteResult StoreChange(const std::string& key, const Value& value) override;

private:
    std::string m_path;
    std::string m_keptCopy;
};

}

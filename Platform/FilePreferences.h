// Preferences kept in one JSON file, rewritten atomically on every change: a
// crash or power cut leaves either the old file or the new one, never a torn
// one. A file that cannot be read is moved aside, never deleted.
#pragma once

#include <string>

#include "PreferencesStore.h"

namespace duo {

class FilePreferences : public PreferencesStore {
public:
    explicit FilePreferences(std::string path);

    // Where a damaged file was moved to when this store was opened, if it was.
    const std::string& SetAside() const { return m_setAside; }
    // False when the last write failed (the values stay in memory).
    bool LastWriteOk() const { return m_lastWriteOk; }

    // The default place: $XDG_DATA_HOME/duochess/prefs.json, or
    // ~/.local/share/duochess/prefs.json.
    static std::string DefaultPath();

protected:
    void Changed(const std::string& key) override;

private:
    void Load();
    bool Write();

    std::string m_path;
    std::string m_setAside;
    bool m_lastWriteOk = true;
    bool m_frozen = false;
};

}

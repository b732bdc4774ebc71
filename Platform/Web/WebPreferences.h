// Preferences in the browser's localStorage: one item per preference key,
// named with a prefix, holding the value as JSON (an integer or a string).
// An item that cannot be read is logged, reads as missing and is left as it is
// until the key is written again. A write the browser refuses (storage full or
// turned off) is logged and says why, like any store's.
#pragma once

#include <string>

#include "Platform/PreferencesStore.h"

namespace duo::web {

class WebPreferences : public PreferencesStore {
public:
    explicit WebPreferences(std::string prefix = "duochess.");

    const std::string& Prefix() const { return m_prefix; }
    // Whether the browser offered storage when the store was opened.
    bool Available() const { return m_available; }

    // Called by the page while loading.
    void Put(const std::string& key, Value value) { m_values[key] = std::move(value); }
    void Unreadable(const std::string& key, const std::string& reason);

protected:
    WriteResult StoreChange(const std::string& key, const Value& value) override;

private:
    std::string m_prefix;
    bool m_available = false;
};

}

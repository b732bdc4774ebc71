// The preferences store: int and string values under string keys. A missing
// key, or a key that holds the other kind of value, reads as the default.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace duo {

class PreferencesStore {
public:
    using Value = std::variant<int, std::string>;
    virtual ~PreferencesStore() = default;

    int ReadInt(const std::string& key, int fallback = 0) const;
    std::string ReadText(const std::string& key, const std::string& fallback = "") const;
    bool Contains(const std::string& key) const { return m_values.contains(key); }
    void WriteInt(const std::string& key, int value);
    void WriteText(const std::string& key, const std::string& value);
    const std::map<std::string, Value>& Values() const { return m_values; }

protected:
    // Called after every change; a store that persists writes itself here.
    virtual void Changed(const std::string&) { }
    std::map<std::string, Value> m_values;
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
inline void WriteInt(const std::string& key, int value) { Store().WriteInt(key, value); }
inline void WriteText(const std::string& key, const std::string& value) { Store().WriteText(key, value); }
inline bool Contains(const std::string& key) { return Store().Contains(key); }
}

}

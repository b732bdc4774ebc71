// The preferences store: int and string values under string keys. A missing
// key, or a key that holds the other kind of value, reads as the default.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace duo {

class PrefsStore {
public:
    using Value = std::variant<int, std::string>;
    virtual ~PrefsStore() = default;

    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const { return m_values.contains(key); }
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    const std::map<std::string, Value>& Values() const { return m_values; }

protected:
    // Called after every change; a store that persists writes itself here.
    virtual void Changed(const std::string&) { }
    std::map<std::string, Value> m_values;
};

// The store the game uses; a store kept in memory until one is installed.
namespace Prefs {
PrefsStore& Store();
void Use(PrefsStore* store);
inline int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
inline std::string GetString(const std::string& key, const std::string& fallback = "")
{
    return Store().GetString(key, fallback);
}
inline void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
inline void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
inline bool HasKey(const std::string& key) { return Store().HasKey(key); }
inline void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
}

}

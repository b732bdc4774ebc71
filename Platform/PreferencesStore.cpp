#include "PreferencesStore.h"

namespace duo {

int PreferencesStore::ReadInt(const std::string& key, int fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    if (auto* value = std::get_if<int>(&it->second))
        return *value;
    return fallback;
}

std::string PreferencesStore::ReadText(const std::string& key, const std::string& fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    if (auto* value = std::get_if<std::string>(&it->second))
        return *value;
    return fallback;
}

void PreferencesStore::WriteInt(const std::string& key, int value)
{
    m_values[key] = value;
    Changed(key);
}

void PreferencesStore::WriteText(const std::string& key, const std::string& value)
{
    m_values[key] = value;
    Changed(key);
}

namespace Preferences {
namespace {
PreferencesStore g_memory;
PreferencesStore* g_store = nullptr;
}
PreferencesStore& Store() { return g_store ? *g_store : g_memory; }
void Use(PreferencesStore* store) { g_store = store; }
}

}

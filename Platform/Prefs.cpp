#include "Prefs.h"

namespace duo {

int PrefsStore::GetInt(const std::string& key, int fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    if (auto* value = std::get_if<int>(&it->second))
        return *value;
    return fallback;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return fallback;
    if (auto* value = std::get_if<std::string>(&it->second))
        return *value;
    return fallback;
}

void PrefsStore::SetInt(const std::string& key, int value)
{
    m_values[key] = value;
    Changed(key);
}

void PrefsStore::SetString(const std::string& key, const std::string& value)
{
    m_values[key] = value;
    Changed(key);
}

void PrefsStore::DeleteKey(const std::string& key)
{
    if (m_values.erase(key))
        Changed(key);
}

namespace Prefs {
namespace {
PrefsStore g_memory;
PrefsStore* g_store = nullptr;
}
PrefsStore& Store() { return g_store ? *g_store : g_memory; }
void Use(PrefsStore* store) { g_store = store; }
}

}

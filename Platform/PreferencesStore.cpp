#include "PreferencesStore.h"

#include <limits>
#include <utility>

#include "Utf8.h"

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

WriteResult PreferencesStore::WriteInt(const std::string& key, int value, IfNotStored if_not)
{
    return Write(key, value, if_not);
}

WriteResult PreferencesStore::WriteText(const std::string& key, const std::string& value, IfNotStored if_not)
{
    return Write(key, IsValidUtf8(value) ? value : ValidUtf8(value), if_not);
}

WriteResult PreferencesStore::WriteTextIfStill(const std::string& key, const std::string& expected, const std::string& value)
{
    std::string text = IsValidUtf8(value) ? value : ValidUtf8(value);
    WriteResult result = StoreChangeIf(key, text, expected);
    if (result) {
        m_values[key] = std::move(text);
        m_unreadable.erase(key);
        m_pending.erase(key);
    } else if (!result.ChangedMeanwhile) {
        NoteUnstored(result.Reason);
        ++m_unstoredByKey[key];
    }
    return result;
}

WriteResult PreferencesStore::Write(const std::string& key, Value value, IfNotStored if_not)
{
    WriteResult result = StoreChange(key, value);
    if (result) {
        m_values[key] = std::move(value);
        m_unreadable.erase(key);
        // A write that waits goes along with the next one that is stored.
        if (result.Later)
            m_pending.insert(key);
        else
            m_pending.erase(key);
        return result;
    }
    NoteUnstored(result.Reason);
    ++m_unstoredByKey[key];
    // The store that refused has logged why, with where.
    if (if_not == IfNotStored::KeepForThisRun) {
        m_values[key] = std::move(value);
        m_unreadable.erase(key);
        m_pending.insert(key);
    }
    return result;
}

WriteResult PreferencesStore::StoreChange(const std::string&, const Value&) { return {}; }

WriteResult PreferencesStore::StoreChangeIf(const std::string& key, const Value& value, const std::string& expected)
{
    auto it = m_values.find(key);
    bool holds = it == m_values.end() ? expected.empty() && !m_unreadable.contains(key)
                                      : std::holds_alternative<std::string>(it->second) &&
            std::get<std::string>(it->second) == expected;
    if (!holds)
        return WriteResult::Changed();
    return StoreChange(key, value);
}

void PreferencesStore::NoteUnstored(const std::string& reason)
{
    ++m_unstoredWrites;
    m_lastUnstoredReason = reason;
}

void PreferencesStore::TryWaitingWrites(double) { }

double PreferencesStore::SecondsUntilRetry(double) const { return std::numeric_limits<double>::infinity(); }

WaitingNews PreferencesStore::TakeWaitingNews() { return std::exchange(m_waitingNews, {}); }

OpeningNews PreferencesStore::TakeOpeningNews()
{
    if (m_newsTaken)
        return {};
    m_newsTaken = true;
    return m_opening;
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

/*
 * Fills a preferences store from the page's storage and writes each change back through two
 * functions the page supplies. Opening the store runs the load, during which the page calls back
 * into the same object once per item, readable or not. Later changes go out one key at a time, and
 * a write that succeeds also retries the values refused earlier.
 */
#include "Platform/Web/WebPreferences.h"

#include <emscripten.h>

#include "Platform/Log.h"

extern "C" {
int duo_web_prefs_load(void* store, const char* prefix);
int duo_web_prefs_write(const char* prefix, const char* key, int kind, int number, const char* text);

EMSCRIPTEN_KEEPALIVE void duo_web_prefs_put(void* store, const char* key, int kind, int number, const char* text)
{
    // The pointer has to be the WebPreferences the constructor passed out, since a cast from void*
    // adjusts nothing for a base class.
    auto* prefs = static_cast<duo::web::WebPreferences*>(store);
    if (kind == 0)
        prefs->Put(key, number);
    else
        prefs->Put(key, std::string(text));
}

EMSCRIPTEN_KEEPALIVE void duo_web_prefs_bad(void* store, const char* key, const char* reason)
{
    static_cast<duo::web::WebPreferences*>(store)->Unreadable(key, reason);
}
}

namespace duo::web {

WebPreferences::WebPreferences(std::string prefix)
    : m_prefix(std::move(prefix))
{
    // The callbacks use this object before its constructor ends, and the check of m_unreadable
    // below relies on them having run by then. The result stands for the object's life: after a 0,
    // StoreChange refuses without trying.
    m_available = duo_web_prefs_load(this, m_prefix.c_str()) != 0;
    if (!m_available) {
        m_opening.What = OpeningNews::Finding::Refused;
        m_opening.Reason = "this browser lets the page keep nothing";
    } else if (!m_unreadable.empty()) {
        m_opening.What = OpeningNews::Finding::SomeUnreadable;
    }
}

void WebPreferences::Unreadable(const std::string& key, const std::string& reason)
{
    // An empty key reports the storage as a whole, so no single key is marked unreadable.
    if (key.empty()) {
        Log::Warning("Preferences cannot be kept: " + reason);
        return;
    }
    m_values.erase(key);
    m_unreadable.insert(key);
    Log::Warning("The stored preference \"" + key + "\" cannot be read (" + reason + "); it reads as missing.");
}

namespace {

// What duo_web_prefs_write answers.
constexpr int Stored = 1;
// Any answer other than these two counts as a refusal without a stated cause.
constexpr int StorageFull = 2;

int WriteItem(const std::string& prefix, const std::string& key, const PreferencesStore::Value& value)
{
    if (auto* number = std::get_if<int>(&value))
        return duo_web_prefs_write(prefix.c_str(), key.c_str(), 0, *number, nullptr);
    return duo_web_prefs_write(prefix.c_str(), key.c_str(), 1, 0, std::get<std::string>(value).c_str());
}

}

WriteResult WebPreferences::StoreChange(const std::string& key, const Value& value)
{
    if (!m_available) {
        Log::Warning("The preference \"" + key + "\" was not stored: the browser keeps no storage for this page.");
        return WriteResult::Refused("this browser lets the page keep nothing");
    }
    int answer = WriteItem(m_prefix, key, value);
    if (answer != Stored) {
        bool full = answer == StorageFull;
        Log::Warning("The browser refused to store the preference \"" + key + "\"" +
                     (full ? ": its storage for this page is full." : "."));
        return WriteResult::Refused(full ? "the browser's storage for this page is full" : "the browser refused to store it");
    }
    // Values kept for this run that the browser refused before go along now.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // With "a" just stored and "a", "b" and "c" pending, "a" is dropped without a second
        // write, "b" goes once its write succeeds, and "c" is dropped if it no longer has a value.
        // A refused one waits for the next successful change.
        auto found = m_values.find(*it);
        if (*it == key || found == m_values.end() || WriteItem(m_prefix, *it, found->second) == Stored)
            it = m_pending.erase(it);
        else
            ++it;
    }
    return {};
}

}

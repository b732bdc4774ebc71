#include "Platform/Web/WebPreferences.h"

#include <emscripten.h>

#include "Platform/Log.h"

extern "C" {
int duo_web_prefs_load(void* store, const char* prefix);
int duo_web_prefs_write(const char* prefix, const char* key, int kind, int number, const char* text);

EMSCRIPTEN_KEEPALIVE void duo_web_prefs_put(void* store, const char* key, int kind, int number, const char* text)
{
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
    m_available = duo_web_prefs_load(this, m_prefix.c_str()) != 0;
}

void WebPreferences::Unreadable(const std::string& key, const std::string& reason)
{
    if (key.empty())
        Log::Warning("Preferences are kept for this visit only: " + reason);
    else
        Log::Warning("The stored preference \"" + key + "\" cannot be read (" + reason + "); it reads as missing.");
}

void WebPreferences::Changed(const std::string& key)
{
    if (!m_available)
        return;
    auto it = m_values.find(key);
    int ok = 0;
    if (it == m_values.end())
        ok = duo_web_prefs_write(m_prefix.c_str(), key.c_str(), -1, 0, nullptr);
    else if (auto* number = std::get_if<int>(&it->second))
        ok = duo_web_prefs_write(m_prefix.c_str(), key.c_str(), 0, *number, nullptr);
    else
        ok = duo_web_prefs_write(m_prefix.c_str(), key.c_str(), 1, 0, std::get<std::string>(it->second).c_str());
    if (!ok)
        Log::Warning("The browser refused to store the preference \"" + key + "\"; it is kept for this visit only.");
}

}

#include "Log.h"

#include <algorithm>
#include <cstdio>

namespace duo::Log {

namespace {
constexpr size_t Capacity = 4096;
std::deque<LogEntry> g_entries;
bool g_echo = false;
LogLevel g_echoLevel = LogLevel::Info;
EchoSink g_sink = nullptr;

const char* Label(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}
}

void Write(LogLevel level, std::string_view text)
{
    if (g_entries.size() >= Capacity)
        g_entries.pop_front();
    g_entries.push_back({level, std::string(text)});
    if (!g_echo || level < g_echoLevel)
        return;
    if (g_sink)
        g_sink(level, text);
    else
        std::fprintf(stderr, "[%s] %.*s\n", Label(level), static_cast<int>(text.size()), text.data());
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::deque<LogEntry>& Entries() { return g_entries; }
void Clear() { g_entries.clear(); }

void SetEcho(bool echo, LogLevel level, EchoSink sink)
{
    g_echo = echo;
    g_echoLevel = level;
    g_sink = sink;
}

int Count(std::string_view text)
{
    return static_cast<int>(std::count_if(g_entries.begin(), g_entries.end(), [&](auto& e) { return e.Text == text; }));
}

}

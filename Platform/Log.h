// The debug log: info, warning and error lines, kept in memory for tests and
// the runner, and echoed to standard error when asked for.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace duo {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level;
    std::string Text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// The most recent lines (older ones are dropped past a few thousand).
const std::deque<LogEntry>& Entries();
void Clear();
// Where echoed lines go instead of standard error (the browser's console).
using EchoSink = void (*)(LogLevel level, std::string_view text);
// Echo lines at or above `level` to standard error, or to `sink`.
void SetEcho(bool echo, LogLevel level = LogLevel::Info, EchoSink sink = nullptr);
int Count(std::string_view text);
}

}

#pragma once
// The engine log: every layer writes its lines here. Lines go to stderr and, once a data folder
// is known, to a log file in it. Tests attach a LogCapture to read what was written.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Parses "debug", "info", "warning" (or "warn"), "error", "off"; false on anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
std::string_view LogLevelName(LogLevel level);

class Log {
public:
    // Lines below this level are dropped everywhere (default Info).
    static void SetLevel(LogLevel level);
    static LogLevel Level();

    // Also append every line to this file; false (and a stderr line) when it cannot be opened.
    static bool OpenFile(const std::string& path);
    // Creates the folder if needed and appends to "<folder>/<fileName>" (the data folder's log).
    static bool OpenFileInFolder(const std::string& folder, const std::string& fileName = "mowland.log");
    static void CloseFile();
    // Stops writing to stderr (tests keep their output readable); captures still receive lines.
    static void SetConsole(bool enabled);

    static void Write(LogLevel level, std::string_view text);
    // Formats into a buffer on the stack (a usual line needs no heap), then writes.
    static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        WriteFormatted(LogLevel::Debug, f, fmt::make_format_args(a...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        WriteFormatted(LogLevel::Info, f, fmt::make_format_args(a...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(a...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        WriteFormatted(LogLevel::Error, f, fmt::make_format_args(a...));
    }
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives (whatever the level filter says), for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some line of this level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

}  // namespace engine

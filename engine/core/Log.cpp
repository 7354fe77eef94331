/*
 * Keeps one process-wide log behind a single mutex and hands each line to the attached captures,
 * to stderr and to an optional file. Formatted calls go through WriteFormatted(), which renders
 * the text before Write() takes the lock and distributes it. Captures receive a line before the
 * level filter is applied, so they also see what the other two outputs drop. The mutex is not
 * recursive: code that holds it must not call back into Log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::ofstream file;
    // Not owned: a capture adds itself when constructed and removes itself when destroyed.
    std::vector<LogCapture*> captures;
};

// Built on first use, so a line written during static initialisation elsewhere still finds the
// state ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

// The match is exact and case-sensitive, so "Info" is rejected; on failure `out` keeps its old
// value.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    if (text == "debug")
        out = LogLevel::Debug;
    else if (text == "info")
        out = LogLevel::Info;
    else if (text == "warning" || text == "warn")
        out = LogLevel::Warning;
    else if (text == "error")
        out = LogLevel::Error;
    else if (text == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    // Closed first because open() fails on a stream that still has a file. After a failed open no
    // file is attached, and Write() skips that output.
    State().file.close();
    State().file.open(path, std::ios::out | std::ios::app);
    if (!State().file) {
        std::fprintf(stderr, "[error] cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Log::OpenFileInFolder(const std::string& folder, const std::string& fileName) {
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is no error. OpenFile() takes the lock itself, so it must not be held here.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "[error] cannot create log folder %s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    return OpenFile((std::filesystem::path(folder) / fileName).string());
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

void Log::SetConsole(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Takes each capture's own mutex while the log's is held. No capture method nests them the
    // other way round, which would risk a deadlock.
    for (LogCapture* c : s.captures) c->Add(level, text);
    // At level Warning (2), Info (1) is dropped and Error (3) passes. Level Off (4) silences all
    // of them, and a line written at Off is dropped whatever the level.
    if (level < s.level || level == LogLevel::Off) return;
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "[{}] {}\n", LogLevelName(level), text);
    if (s.console) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.file.is_open()) {
        s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
        // Flushed after each line so that a crash does not lose lines still sitting in the
        // stream's buffer.
        s.file.flush();
    }
}

// Formats even a line the level will drop, because a capture may still want it.
void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), format, args);
    Write(level, std::string_view(text.data(), text.size()));
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

// Waits for a Write() in progress, so no line reaches a capture that is being destroyed.
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

}  // namespace engine

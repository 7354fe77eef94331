/*
 * Converts a watchdog's JSON report into thread and frame records, and those records into readable
 * text. Parse builds the whole structure or returns nullopt with a reason, while GetStackTrace
 * formats the parsed threads and caches the result in the object.
 */
#include "sdk/services/AnrCheckerData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// Absent and null keys leave out untouched. A value that cannot convert to T makes get throw,
// which Parse turns into its error text.
template <typename T>
void Read(const nlohmann::json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    out = it->get<T>();
}

}  // namespace

std::optional<AnrCheckerData> AnrCheckerData::Parse(std::string_view text, std::string& error) {
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_object()) {
            error = "the report is not a JSON object";
            return std::nullopt;
        }
        AnrCheckerData data;
        Read(json, "title", data.title);
        Read(json, "device", data.device);
        Read(json, "name", data.name);
        if (auto stacks = json.find("callstacks"); stacks != json.end() && !stacks->is_null()) {
            // Converting to a vector first makes a non-array throw; iterating the JSON value
            // directly would accept an object and walk its values. Thread order is kept, and
            // GetTitle depends on it.
            for (const auto& thread : stacks->get<std::vector<nlohmann::json>>()) {
                ThreadData t;
                Read(thread, "name", t.name);
                Read(thread, "state", t.state);
                Read(thread, "supervised", t.supervised);
                if (auto frames = thread.find("stack"); frames != thread.end() && !frames->is_null()) {
                    for (const auto& frame : frames->get<std::vector<nlohmann::json>>()) {
                        StackTrace s;
                        Read(frame, "func", s.func);
                        Read(frame, "file", s.file);
                        Read(frame, "line", s.line);
                        t.stack.push_back(std::move(s));
                    }
                }
                data.callstacks.push_back(std::move(t));
            }
        }
        return data;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

const std::string& AnrCheckerData::GetStackTrace() const {
    // Edits to callstacks after the first call do not show in the text.
    if (_stackTrace) return *_stackTrace;
    ++_builds;
    std::string text;
    for (const auto& thread : callstacks) {
        text += fmt::format("{0}:{1}; isSupervised:{2}; StackTrace: ", thread.name, thread.state,
                            thread.supervised ? "True" : "False");
        // A supervised thread main in state unresponsive with frame f in a.so gives
        // "main:unresponsive; isSupervised:True; StackTrace: f a.so:0; " and a newline.
        for (const auto& frame : thread.stack) text += fmt::format("{0} {1}:{2}; ", frame.func, frame.file, frame.line);
        text += "\n";
    }
    _stackTrace = std::move(text);
    return *_stackTrace;
}

}  // namespace sdk

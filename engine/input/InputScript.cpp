/*
 * Turns script text into a frame-ordered list of pointer and key events, or into one error
 * message. Load reads a whole file and passes it to Parse, which splits it into lines, has the
 * JSON library read each non-blank one and gives the result to ReadEvent for checking. The first
 * bad line ends the parse and drops the events gathered before it. Sorting comes last, so errors
 * follow file order and not frame order.
 */
#include "engine/input/InputScript.h"

#include "engine/input/KeyNames.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

// Fills the event from one parsed line; a message when the line is not a valid event.
std::optional<std::string> ReadEvent(const Json& line, InputScriptEvent& out) {
    if (!line.is_object()) return "expected a JSON object";
    // Unknown fields are refused before anything else, so a misspelt "dwon" is reported as such
    // and not as a missing "down".
    for (const auto& [name, value] : line.items()) {
        if (name != "frame" && name != "pointer" && name != "x" && name != "y" && name != "key" && name != "down")
            return fmt::format("unknown field \"{}\"", name);
    }
    auto frame = line.find("frame");
    if (frame == line.end()) return "missing \"frame\"";
    // A number written as 12.0 is held as a float and refused here, even though its value is
    // whole.
    if (!frame->is_number_integer()) return "\"frame\" must be a whole number";
    // Above the signed range the JSON reader holds an unsigned number: too large, not "below 1".
    if (frame->is_number_unsigned() && frame->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return fmt::format("\"frame\" {} is too large", frame->get<uint64_t>());
    out.frame = frame->get<int64_t>();
    if (out.frame < 1) return "\"frame\" must be 1 or more (the first frame is 1)";

    const bool hasPointer = line.contains("pointer");
    const bool hasKey = line.contains("key");
    if (hasPointer == hasKey) return "expected exactly one of \"pointer\" or \"key\"";

    if (hasPointer) {
        if (line.contains("down")) return "\"down\" belongs to key lines";
        const Json& phase = line["pointer"];
        if (!phase.is_string()) return "\"pointer\" must be \"down\", \"move\" or \"up\"";
        const std::string p = phase.get<std::string>();
        if (p == "down")
            out.phase = EPointerPhase::Down;
        else if (p == "move")
            out.phase = EPointerPhase::Move;
        else if (p == "up")
            out.phase = EPointerPhase::Up;
        else
            return fmt::format("\"pointer\" must be \"down\", \"move\" or \"up\", not \"{}\"", p);
        // Both axes are checked before either is read below. 1e39, for example, is a finite double
        // but lies above the float limit of about 3.4e38.
        for (const char* axis : {"x", "y"}) {
            auto v = line.find(axis);
            if (v == line.end()) return fmt::format("missing \"{}\"", axis);
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                return fmt::format("\"{}\" must be a number", axis);
            // Positions are floats: a larger magnitude cannot be converted.
            if (std::fabs(v->get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
                return fmt::format("\"{}\" is out of range", axis);
        }
        out.kind = InputScriptEvent::EKind::Pointer;
        out.position = {line["x"].get<float>(), line["y"].get<float>()};
        return std::nullopt;
    }

    if (line.contains("x") || line.contains("y")) return "\"x\" and \"y\" belong to pointer lines";
    const Json& key = line["key"];
    if (!key.is_string()) return "\"key\" must be a key name";
    out.key = KeyNames::Parse(key.get<std::string>());
    if (out.key == SDL_SCANCODE_UNKNOWN) return fmt::format("unknown key \"{}\"", key.get<std::string>());
    auto down = line.find("down");
    if (down == line.end()) return "missing \"down\"";
    if (!down->is_boolean()) return "\"down\" must be true or false";
    out.kind = InputScriptEvent::EKind::Key;
    out.down = down->get<bool>();
    return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    size_t lineNumber = 0;
    size_t start = 0;
    // The <= lets the text after the last newline count as a line, so empty text is one blank line
    // and gives a valid script without events. With no newline left, start becomes size + 1 and
    // the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // The JSON reader takes a NUL as the end of its input, so whatever followed it on the line
        // would go unnoticed.
        if (raw.find('\0') != std::string_view::npos) {
            error = fmt::format("line {}: holds a NUL byte", lineNumber);
            return std::nullopt;
        }
        if (raw.find_first_not_of(" \t") == std::string_view::npos) continue;

        Json line = Json::parse(raw.begin(), raw.end(), nullptr, /*allow_exceptions=*/false);
        if (line.is_discarded()) {
            error = fmt::format("line {}: not valid JSON", lineNumber);
            return std::nullopt;
        }
        // A fresh event per line, because ReadEvent fills fields as it goes and may stop halfway.
        InputScriptEvent event;
        if (auto problem = ReadEvent(line, event)) {
            error = fmt::format("line {}: {}", lineNumber, *problem);
            return std::nullopt;
        }
        script._events.push_back(event);
    }
    // Stable, so a down and an up on the same frame cannot swap: frames 30, 12, 12 become 12, 12,
    // 30 with the two twelves in file order.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = fmt::format("input script {}: cannot be read ({})", path, std::strerror(errno));
        return std::nullopt;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // A folder opens but does not read (EISDIR).
    const int readError = std::ferror(file) ? errno : 0;
    // The error code is taken before this call, since closing may change errno.
    std::fclose(file);
    if (readError != 0) {
        error = fmt::format("input script {}: cannot be read ({})", path, std::strerror(readError));
        return std::nullopt;
    }
    // Parse's message gets its own string so that the path can be put in front; on success the
    // caller's error is left untouched.
    std::string problem;
    auto script = Parse(text, problem);
    if (!script) error = fmt::format("input script {}: {}", path, problem);
    return script;
}

}  // namespace engine

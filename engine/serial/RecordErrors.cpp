/*
 * Stores each error as one finished line of text, in the order added, and joins or searches those
 * lines.
 */
#include "engine/serial/RecordErrors.h"

#include <fmt/format.h>

namespace engine {

void RecordErrors::Add(std::string_view file, std::string_view field, std::string_view message) {
    if (field.empty())
        _lines.push_back(fmt::format("{}: {}", file, message));
    else
        _lines.push_back(fmt::format("{}: field '{}': {}", file, field, message));
}

std::string RecordErrors::Joined() const {
    std::string out;
    for (const auto& line : _lines) {
        // Placed before a line rather than after it, so the joined text gets no extra newline at
        // the end.
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

bool RecordErrors::Contains(std::string_view text) const {
    for (const auto& line : _lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine

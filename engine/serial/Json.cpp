/*
 * Converts between text, files and nlohmann JSON, and between JSON arrays and glm vectors,
 * reporting failures through return values. LoadJsonFile reads the whole file into memory, hands
 * it to ParseJson and puts the file name in front of any error. SaveJsonFile writes a sibling
 * temporary file first and then renames it over the target, so the order of its steps matters. The
 * vector overloads share two templates, which take the element count and number type from the glm
 * type.
 */
#include "engine/serial/Json.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// nlohmann reports a byte offset; designers want a line and a column.
std::string Position(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Floats are widened to double when stored, so 0.1f is saved as 0.10000000149011612.
template <typename V>
nlohmann::json ArrayOf(const V& v) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < V::length(); ++i) out.push_back(v[i]);
    return out;
}

template <typename V>
bool ArrayTo(const nlohmann::json& j, V& out) {
    using T = typename V::value_type;
    // The size is checked before the loop, so every index below lies inside the array.
    if (!j.is_array() || j.size() != static_cast<size_t>(V::length())) return false;
    // Filled separately from out, so that [1, "a"] fails without leaving a half-written vector
    // behind.
    V value;
    for (int i = 0; i < V::length(); ++i) {
        const auto& item = j[static_cast<size_t>(i)];
        if constexpr (std::is_integral_v<T>) {
            // A value written as 3.0 is stored as a float and is refused here, although it is
            // whole.
            if (!item.is_number_integer()) return false;
            const auto n = item.get<std::int64_t>();
            if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
            value[i] = static_cast<T>(n);
        } else {
            // Whole numbers are accepted too, so [1, 2] fills a vec2.
            if (!item.is_number()) return false;
            value[i] = item.get<T>();
        }
    }
    out = value;
    return true;
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        // A syntax error throws before the assignment, so out then keeps its earlier value.
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() carries nlohmann's own prefix; keep only the explanation after the last ": ".
        std::string what = e.what();
        const size_t colon = what.rfind(": ");
        // The byte in the exception counts from one, while Position wants a zero-based offset: 5
        // becomes 4. Zero is kept as it is, because subtracting would wrap around.
        error = fmt::format("syntax error at {}: {}", Position(text, e.byte == 0 ? 0 : e.byte - 1),
                            colon == std::string::npos ? what : what.substr(colon + 2));
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Reached by the library's other exceptions, which carry no byte offset. parse_error
        // derives from this type, so its handler has to come first.
        error = e.what();
        return false;
    }
}

bool LoadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read ({})", file.string(), std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = fmt::format("{}: cannot be read", file.string());
        return false;
    }
    std::string parseError;
    if (!ParseJson(text.str(), out, parseError)) {
        error = fmt::format("{}: {}", file.string(), parseError);
        return false;
    }
    return true;
}

bool SaveJsonFile(const std::filesystem::path& file, const nlohmann::json& json, std::string& error, int indent) {
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = fmt::format("{}: cannot be written ({})", temp.string(), std::strerror(errno));
            return false;
        }
        // With replace, invalid UTF-8 in a string becomes the replacement character; the default
        // handler would throw.
        out << json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
        if (indent >= 0) out << '\n';
        // Pushes out buffered data so that a late failure, such as a full disk, shows in the check
        // below. The destructor would drop it silently.
        out.flush();
        if (!out) {
            error = fmt::format("{}: write failed", temp.string());
            return false;
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed by now; Windows can refuse to rename an
    // open file.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be replaced ({})", file.string(), ec.message());
        // Reuses ec, so the message above must be built first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

nlohmann::json ToJson(const glm::vec2& v) {
    return ArrayOf(v);
}
nlohmann::json ToJson(const glm::vec3& v) {
    return ArrayOf(v);
}
nlohmann::json ToJson(const glm::vec4& v) {
    return ArrayOf(v);
}
nlohmann::json ToJson(const glm::ivec2& v) {
    return ArrayOf(v);
}
nlohmann::json ToJson(const glm::ivec3& v) {
    return ArrayOf(v);
}

bool FromJson(const nlohmann::json& j, glm::vec2& out) {
    return ArrayTo(j, out);
}
bool FromJson(const nlohmann::json& j, glm::vec3& out) {
    return ArrayTo(j, out);
}
bool FromJson(const nlohmann::json& j, glm::vec4& out) {
    return ArrayTo(j, out);
}
bool FromJson(const nlohmann::json& j, glm::ivec2& out) {
    return ArrayTo(j, out);
}
bool FromJson(const nlohmann::json& j, glm::ivec3& out) {
    return ArrayTo(j, out);
}

}  // namespace engine

#pragma once
// Small JSON helpers over nlohmann-json for every area: parsing without exceptions (an error
// text with line and column instead), reading files, and the JSON forms of glm vectors and
// colours (arrays, as RecordReader reads them).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Parses text; false with `error` such as "syntax error at line 3, column 7: ..." on bad JSON.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
// Reads and parses a file; `error` names the file.
bool LoadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
// Writes `json` (indented by `indent`, -1 for one line) through a temporary file and a rename, so
// a crash never leaves half a file.
bool SaveJsonFile(const std::filesystem::path& file, const nlohmann::json& json, std::string& error, int indent = 2);

// glm vectors and colours as arrays: [x, y], [x, y, z], [r, g, b, a].
nlohmann::json ToJson(const glm::vec2& v);
nlohmann::json ToJson(const glm::vec3& v);
nlohmann::json ToJson(const glm::vec4& v);
nlohmann::json ToJson(const glm::ivec2& v);
nlohmann::json ToJson(const glm::ivec3& v);

// The reverse of ToJson for loose data (saves, remote values): false when `j` is not an array of
// the right count of numbers (integers for the int vectors); `out` is then untouched.
bool FromJson(const nlohmann::json& j, glm::vec2& out);
bool FromJson(const nlohmann::json& j, glm::vec3& out);
bool FromJson(const nlohmann::json& j, glm::vec4& out);
bool FromJson(const nlohmann::json& j, glm::ivec2& out);
bool FromJson(const nlohmann::json& j, glm::ivec3& out);

}  // namespace engine

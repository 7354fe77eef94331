#pragma once
// A deep copy of a record by writing it to JSON and reading it back, so nothing of the copy is
// shared with the original (lists, maps and nested records included). The type needs its JSON
// conversions (to_json/from_json); a failure to write or read propagates as the JSON library's
// exception.

#include <nlohmann/json.hpp>

namespace game {

template <typename T>
T DeepClone(const T& obj) {
    const nlohmann::json written = obj;
    return written.get<T>();
}

}  // namespace game

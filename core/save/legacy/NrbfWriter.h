#pragma once
// Writes a neutral tree as a binary object stream in the record subset the old game's
// serializer used: header, libraries, classes with member types (repeated classes by id),
// rank-1 arrays, strings, references, nulls and null runs, message end.

#include "core/save/legacy/NrbfTree.h"

#include <cstdint>
#include <vector>

namespace game::legacy {

// std::invalid_argument for a tree it cannot write (a reference to a missing object, a value
// that does not fit its member's type).
std::vector<std::uint8_t> WriteNrbf(const Tree& tree);

}  // namespace game::legacy

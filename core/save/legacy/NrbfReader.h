#pragma once
// A strict reader of the binary object stream format the old game saved its profile in. It
// parses the records into a neutral tree and never looks up, creates or calls anything named in
// the file: every class name is only handed to `isAllowed`. Within hard limits (size, lengths
// and counts bounded by the bytes left, unique ids, references resolved at the end, no cycles,
// depth), method calls, unknown or malformed records reject the whole stream.

#include "core/save/legacy/NrbfTree.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace game::legacy {

struct NrbfLimits {
    static constexpr std::size_t MaxBytes = 1u << 20;
    static constexpr int MaxDepth = 64;
    // Array slots over the whole stream: null runs take a few bytes for many slots.
    static constexpr std::size_t MaxArraySlots = 1u << 20;
};

using ClassNameCheck = std::function<bool(std::string_view className)>;

// False with `error` naming the first fault (and its byte offset); `tree` is then unspecified.
bool ReadNrbf(std::span<const std::uint8_t> bytes, const ClassNameCheck& isAllowed, Tree& tree, std::string& error);

}  // namespace game::legacy

#pragma once
// The old save file's profile graph read onto our own profile classes by member name, and
// written back from them. Class names in the file are only compared with a list: the profile
// classes and game enumerations by short name (namespace and library ignored), the generic
// list, dictionary, hash set, key-value pair and equality comparers, and the observable
// wrappers, read through their member "value". Members the file lacks stay absent for the
// profile builder's repair.

#include "core/save/legacy/NrbfTree.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {
class GameProfile;
}

namespace game::legacy {

bool IsAllowedClassName(std::string_view className);

// Null with `error` set when the root is no profile or a member has the wrong shape.
std::shared_ptr<GameProfile> ProfileFromTree(const Tree& tree, std::string& error);

// The profile as the old game's serializer wrote it (the members it stores).
Tree TreeFromProfile(const GameProfile& profile);

}  // namespace game::legacy

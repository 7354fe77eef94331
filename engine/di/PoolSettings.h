#pragma once
// How a memory pool or a factory makes its objects: the template (a registered prefab name, or a
// builder function), and the group object its instances are parked under.

#include "engine/core/PrefabRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::di {

class Installer;

enum class EPoolGrowth { OneAtATime = 0, Double = 1 };

struct PoolSettings {
    std::string prefab;     // a name in the prefab registry, used when `builder` is empty
    PrefabBuilder builder;  // builds one instance of the template
    int initialSize = 0;
    EPoolGrowth growth = EPoolGrowth::OneAtATime;
    std::string groupName;  // empty: instances stay at the root
};

template <typename Param>
struct FactorySettings {
    std::string prefab;
    PrefabBuilder builder;
    std::string groupName;
    // The installer of each new object context, given the Create argument.
    std::function<std::shared_ptr<Installer>(const Param&)> installer;
};

}  // namespace engine::di

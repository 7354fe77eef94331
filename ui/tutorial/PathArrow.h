#pragma once
// One arrow of a path on the ground. Taken from PathArrow::Pool (50 at first, growing one at a
// time, group "PathArrows"), which places it where it is asked.

#include "engine/core/Component.h"
#include "engine/di/MemoryPool.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class PrefabRegistry;
}

namespace game {

class PathArrow : public engine::Component {
public:
    class Pool : public engine::di::MemoryPool<PathArrow, glm::vec3> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        void Reinitialize(PathArrow& arrow, glm::vec3 position) override;
    };

    static constexpr int PathArrowPoolInitialSize = 50;
    static constexpr const char* GroupName = "PathArrows";

    // The template name the tutorial record gives, or the built-in arrow's.
    static std::string TemplateFor(const std::string& arrowPrefab) {
        return arrowPrefab.empty() ? "PathArrow" : arrowPrefab;
    }
    // The arrow's model (a flat chevron pointing along -z, so that looking back along the path
    // points it forward), under the template name unless one is registered already.
    static void RegisterTemplate(engine::PrefabRegistry& prefabs, const std::string& name);
};

}  // namespace game

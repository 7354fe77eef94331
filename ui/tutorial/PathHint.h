#pragma once
// Arrows on the ground from the hero to a target along the navigation mesh. While on, the path is
// asked again every CalcPathDelay seconds and the arrows are laid every frame, UnitOffset apart,
// from the target back to the hero. A query that finds no complete path keeps the last complete
// one, its first corner following the hero.

#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/nav/NavMesh.h"
#include "ui/tutorial/PathArrow.h"
#include "ui/tutorial/TutorialHintBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PathHint final : public TutorialHintBase, public engine::di::IInjectable {
public:
    static constexpr float CalcPathDelay = 0.15f;
    static constexpr float LineVerticalOffset = 0.2f;
    static constexpr float UnitOffset = 2.0f;

    // The engine's path query from one point to another over all areas.
    using PathQuery = std::function<void(const glm::vec3& from, const glm::vec3& to, engine::NavPath& path)>;
    struct Sources {
        engine::Transform* hero = nullptr;
        std::shared_ptr<PathArrow::Pool> arrows;
        PathQuery query;
        std::function<float()> deltaTime;
    };
    // One arrow: where it stands and the way it points.
    struct Placement {
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f};
    };

    PathHint(ETutorialHint type, engine::Transform* target);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Sources sources);

    // Ignored without a target; off clears the path first.
    void SetActive(bool on) override;

    // Arrows from the last corner back to the first, `spacing` apart along the corners.
    static std::vector<Placement> Lay(const std::vector<glm::vec3>& corners, float spacing = UnitOffset,
                                      float height = LineVerticalOffset);
    // The same into `placed` (cleared first), which keeps its room from frame to frame.
    static void Lay(const std::vector<glm::vec3>& corners, float spacing, float height, std::vector<Placement>& placed);

    // One frame while on: draw, then ask again when the timer runs out (Update does it).
    void Step(float dt);
    void CalculatePath();
    void ClearPath();
    void DrawPath();

    std::size_t ArrowCount() const { return _arrows.size(); }
    const std::vector<engine::Ref<PathArrow>>& Arrows() const { return _arrows; }
    const std::vector<glm::vec3>& Corners() const { return _corners; }

protected:
    void OnEnable() override { CalculatePath(); }
    void OnDisable() override { ClearPath(); }
    void OnDestroy() override { ClearPath(); }
    void Update() override;

private:
    engine::Ref<engine::Transform> _target;
    Sources _sources;
    engine::NavPath _path;
    std::vector<glm::vec3> _corners;
    std::vector<engine::Ref<PathArrow>> _arrows;
    std::vector<Placement> _placed;  // this frame's arrows, reused
    float _timer = 0.0f;
};

}  // namespace game

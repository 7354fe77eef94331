/*
 * Turns a navigation query into a row of pooled arrows. CalculatePath fills _path, DrawPath copies
 * it to _corners when it is complete, Lay turns the corners into placements, and _arrows is
 * matched to those by index. Step runs this on a timer, and ClearPath empties the state and gives
 * the arrows back to the pool. The sources come from Inject or directly through Construct, and a
 * missing one makes the step that needs it do nothing.
 */
#include "ui/tutorial/PathHint.h"

#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/animals/FarmNavigation.h"
#include "hero/facade/IHeroPlacement.h"

#include <glm/geometric.hpp>

namespace game {

namespace {

// The hero stands off the mesh on the island: the path starts where the platform is nearest.
const glm::vec3 kSearchExtent{80.0f, 10.0f, 80.0f};

}  // namespace

PathHint::PathHint(ETutorialHint type, engine::Transform* target) : TutorialHintBase(type), _target(target) {}

void PathHint::Inject(engine::di::Resolver& resolver) {
    Sources sources;
    if (auto hero = resolver.TryResolve<IHeroPlacement>()) sources.hero = &hero->Transform();
    sources.arrows = resolver.TryResolve<PathArrow::Pool>();
    if (auto navigation = resolver.TryResolve<FarmNavigation>()) {
        // The navigation lives as long as this scene's context, and so does the hint.
        FarmNavigation* nav = navigation.get();
        sources.query = [nav](const glm::vec3& from, const glm::vec3& to, engine::NavPath& path) {
            nav->Mesh().CalculatePath(from, to, engine::kNavAllAreas, path, kSearchExtent);
        };
    }
    sources.deltaTime = GameTime::DeltaTime;
    Construct(std::move(sources));
}

void PathHint::Construct(Sources sources) {
    _sources = std::move(sources);
}

void PathHint::SetActive(bool on) {
    if (!_target.Get()) return;
    if (!on) ClearPath();
    isActive = on;
}

void PathHint::Update() {
    if (isActive) Step(_sources.deltaTime ? _sources.deltaTime() : 0.0f);
}

void PathHint::Step(float dt) {
    // Drawing comes first, so a path found below shows on the next step. The timer starts at 0,
    // which makes the first step query at once.
    DrawPath();
    _timer -= dt;
    if (_timer <= 0.0f && _target.Get()) {
        CalculatePath();
        _timer = CalcPathDelay;
    }
}

void PathHint::CalculatePath() {
    engine::Transform* target = _target.Get();
    if (!target || !_sources.hero || !_sources.query) return;
    _sources.query(_sources.hero->Position(), target->Position(), _path);
}

void PathHint::ClearPath() {
    while (!_arrows.empty()) {
        PathArrow* arrow = _arrows.back().Get();
        _arrows.pop_back();
        if (arrow && _sources.arrows) _sources.arrows->Despawn(*arrow);
    }
    _corners.clear();
    // _path has to go along with _corners: DrawPath would otherwise copy the old corners back and
    // lay the arrows again.
    _path.Clear();
}

std::vector<PathHint::Placement> PathHint::Lay(const std::vector<glm::vec3>& corners, float spacing, float height) {
    std::vector<Placement> placed;
    Lay(corners, spacing, height, placed);
    return placed;
}

void PathHint::Lay(const std::vector<glm::vec3>& corners, float spacing, float height, std::vector<Placement>& placed) {
    placed.clear();
    // The negated test also turns away NaN. A spacing of zero would keep the inner loop from ever
    // ending.
    if (corners.size() < 2 || !(spacing > 0.0f)) return;
    float carried = 0.0f;
    for (std::size_t i = corners.size() - 1; i >= 1; --i) {
        const glm::vec3 later = corners[i];
        const glm::vec3 earlier = corners[i - 1];
        const float d = glm::distance(later, earlier);
        const glm::vec3 u = d > 1e-5f ? (later - earlier) / d : glm::vec3(0.0f);
        // Here carried is how far into this segment the next arrow falls, which keeps the spacing
        // even around corners. With spacing 2, a last segment of length 5 gets arrows at 0, 2 and
        // 4; carried ends at 6, and 6 - 5 = 1 puts the first arrow of the next segment 1 unit past
        // the corner.
        while (carried < d) {
            glm::vec3 at = later - u * carried;
            at.y = height;
            placed.push_back({at, u});
            carried += spacing;
        }
        carried -= d;
    }
}

void PathHint::DrawPath() {
    if (_path.corners.size() >= 2 && _path.status == engine::NavPathStatus::Complete) _corners = _path.corners;
    if (_corners.size() < 2 || !_sources.hero) return;
    _corners.front() = _sources.hero->Position();
    Lay(_corners, UnitOffset, LineVerticalOffset, _placed);
    std::size_t n = 0;
    // n counts the slots filled so far. A slot whose arrow has been destroyed gets a new one in
    // place, so slot and placement keep the same index.
    for (const Placement& p : _placed) {
        PathArrow* arrow = n < _arrows.size() ? _arrows[n].Get() : nullptr;
        if (!arrow) {
            if (!_sources.arrows) break;
            arrow = &_sources.arrows->Spawn(p.position);
            if (n < _arrows.size())
                _arrows[n] = engine::Ref<PathArrow>(arrow);
            else
                _arrows.emplace_back(arrow);
        }
        engine::Transform& t = arrow->GetTransform();
        t.SetPosition(p.position);
        // The model points along its back: looking back along the path turns it forward.
        if (glm::dot(p.direction, p.direction) > 0.0f) t.LookAt(p.position - p.direction);
        ++n;
    }
    // Placements run from the target to the hero, so when the path gets shorter the spare slots at
    // the back are those at the hero's end.
    while (_arrows.size() > n) {
        PathArrow* arrow = _arrows.back().Get();
        _arrows.pop_back();
        if (arrow && _sources.arrows) _sources.arrows->Despawn(*arrow);
    }
}

}  // namespace game

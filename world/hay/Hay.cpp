/*
 * Switches a pooled piece between free and collected states and keeps it registered with the
 * pieces renderer while it is enabled. Collecting turns it kinematic, and reuse from the pool
 * undoes that.
 */
#include "world/hay/Hay.h"

#include "core/utils/ITimer.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "world/hay/HayPiecesRenderer.h"
#include "world/hay/IHayCollector.h"

namespace game {

void Hay::Pool::Reinitialize(Hay& hay, glm::vec3 position, glm::quat rotation) {
    engine::Transform& t = hay.GetTransform();
    t.SetPosition(position);
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetRotation(rotation);
    // A reused piece still carries the flag from its last collection and could not be collected
    // again without this.
    hay._isCollected = false;
    hay.SetKinematic(false);
}

void Hay::Inject(engine::di::Resolver& resolver) {
    _hero = resolver.TryResolve<IHayCollector>();
    _hayConfig = resolver.TryResolve<HayConfig>();
    _collectBanTimer = resolver.TryResolve<ITimer>();
    if (auto renderer = resolver.TryResolve<HayPiecesRenderer>()) {
        _piecesRenderer = engine::Ref<HayPiecesRenderer>(renderer.get());
        // A piece enabled before injection had no renderer in OnEnable, so it is added here; a
        // disabled one is added when enabled.
        if (IsActiveAndEnabled()) renderer->Add(*this);
    }
}

bool Hay::CanBeCollected() const {
    // Without a ban timer, only the collected flag decides.
    return !_isCollected && (!_collectBanTimer || _collectBanTimer->IsReady());
}

void Hay::Collect() {
    _isCollected = true;
    // The older jump-out's routines are the only ones a piece runs; none is started now.
    SetKinematic(true);
}

void Hay::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    _interpolate = !kinematic;
    _colliderEnabled = !kinematic;
}

void Hay::OnEnable() {
    static engine::Random random;
    GetTransform().SetEulerAngles(glm::vec3(random.Value(), random.Value(), random.Value()) * 360.0f);
    if (auto* renderer = _piecesRenderer.Get()) renderer->Add(*this);
}

void Hay::OnDisable() {
    if (auto* renderer = _piecesRenderer.Get()) renderer->Remove(*this);
}

}  // namespace game

#pragma once
// Sets the hero body's pivot along its forward axis (tunable while the game runs) and shakes it
// endlessly while the hero struggles; the shake rewinds to the start when the struggle ends.

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Transform;
}

namespace game {

class IHeroController;
struct HeroConfig;

class HeroPivotSetter final : public engine::Component {
public:
    HeroPivotSetter(engine::Transform* pivot, float shakeDuration, glm::vec3 shakeStrength, int shakeVibrato)
        : _pivot(pivot), _shakeDuration(shakeDuration), _shakeStrength(shakeStrength), _shakeVibrato(shakeVibrato) {}
    void Construct(std::shared_ptr<IHeroController> heroController, std::shared_ptr<HeroConfig> heroConfig);
    void Begin();
    void Step(float dt);
    bool IsShaking() const { return _shaking; }

protected:
    void Start() override { Begin(); }
    void Update() override;
    void OnDestroy() override;

private:
    void PlacePivot();

    engine::Transform* _pivot;
    float _shakeDuration;
    glm::vec3 _shakeStrength;
    int _shakeVibrato;
    std::shared_ptr<IHeroController> _heroController;
    std::shared_ptr<HeroConfig> _heroConfig;
    engine::rx::CompositeDisposable _disposables;
    bool _shaking = false;
    float _shakeTime = 0.0f;
    glm::vec3 _shakeStart{0.0f};
    unsigned _seed = 7u;
};

}  // namespace game

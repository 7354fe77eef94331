#pragma once
// The unload building's visible parts: the boiler (hay jumps into it, lower and shorter the
// higher it starts), the press's conveyor (a looping belt animation, paused while the press
// stands), its counter of hay goods the crude will make, and the consume puff.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/tween/Callback.h"
#include "farm/unload/IUnloadBuildingView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
namespace tween {
class Tween;
}
}  // namespace engine

namespace game {

struct UnloadBuildingConfig;

class UnloadBuildingView : public engine::Component, public engine::di::IInjectable, public IUnloadBuildingView {
public:
    using Interfaces = engine::di::Interfaces<IUnloadBuildingView>;

    struct Setup {
        engine::Ref<engine::Transform> boiler;
        engine::Ref<engine::Transform> hayStartPoint;
        engine::Ref<engine::Transform> hayFinishPoint;
        engine::Ref<engine::GameObject> counterTransform;
        // The belt: receives the blend weight 0..100 of the conveyor loop.
        std::function<void(float)> conveyorWeight;
        // The consume puff (particles); may be empty.
        std::function<void()> consumeFx;
        // Draws the counter's text on its sign; may be empty.
        std::function<void(const std::string&)> counterText;
    };
    void Configure(Setup setup) { _setup = std::move(setup); }

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<const UnloadBuildingConfig> config) { _config = std::move(config); }

    engine::rx::ReactiveCommand<>& OnLoaded() override { return _onLoaded; }
    engine::Transform& StartProducePoint() const override;
    engine::Transform& FinishProducePoint() const override;
    void TweenHay(Hay& hay, float playForwardTime, engine::tween::Callback<void(Hay&)> landed) override;
    void PlayConsumeFx() override;
    void SetSupposedHayAmount(int amount) override;
    void SetCounterActive(bool active) override;
    void PlayProduceAnimation(bool play) override;

    const std::string& CounterText() const { return _supposedHayCounterText; }
    bool IsCounterActive() const;
    std::size_t RunningHayTweens() const { return _hayTweens.size(); }
    int ConsumeFxPlayed() const { return _consumeFxPlayed; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Setup _setup;
    std::shared_ptr<const UnloadBuildingConfig> _config;
    std::string _supposedHayCounterText;
    std::vector<std::shared_ptr<engine::tween::Tween>> _hayTweens;
    std::shared_ptr<engine::tween::Tween> _animation;
    bool _playRequested = false;
    int _consumeFxPlayed = 0;
    engine::rx::ReactiveCommand<> _onLoaded;
};

}  // namespace game

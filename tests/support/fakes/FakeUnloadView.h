/*
 * Stands in for the unload building's view in tests by turning each view call into stored data. A
 * hay jump handed to TweenHay stays queued with its landing callback until LandAll runs it, so a
 * test decides when hay arrives. The two produce points are real objects created in the scene.
 */
#pragma once
// The unload building's view as a recorder: the hay jumps wait until a test lands them, the
// counter, the effects and the produce animation are kept.

#include "farm/unload/IUnloadBuildingView.h"
#include "world/hay/Hay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/tween/Callback.h"

#include <deque>
#include <functional>
#include <vector>

namespace game::testing {

class FakeUnloadView final : public IUnloadBuildingView {
public:
    // The scene is used for both points and only references to them are kept, so it must outlive
    // this view.
    explicit FakeUnloadView(engine::Scene& scene)
        : _start(scene.CreateGameObject("Start")), _finish(scene.CreateGameObject("Finish")) {}

    engine::rx::ReactiveCommand<>& OnLoaded() override { return loaded; }
    engine::Transform& StartProducePoint() const override { return _start.GetTransform(); }
    engine::Transform& FinishProducePoint() const override { return _finish.GetTransform(); }
    void TweenHay(Hay& hay, float playForwardTime, engine::tween::Callback<void(Hay&)> landed) override {
        jumps.push_back(Jump{&hay, playForwardTime, std::move(landed)});
    }
    void PlayConsumeFx() override { ++consumeFx; }
    void SetSupposedHayAmount(int amount) override { counter = amount; }
    void SetCounterActive(bool active) override { counterActive = active; }
    void PlayProduceAnimation(bool play) override { animation.push_back(play); }

    // Lands every jump still in the air, oldest first.
    int LandAll() {
        // Each jump is taken off the queue before its callback runs, so a landing may start
        // another jump; that one is landed and counted in the same call.
        int n = 0;
        while (!jumps.empty()) {
            Jump j = std::move(jumps.front());
            jumps.pop_front();
            j.landed(*j.hay);
            ++n;
        }
        return n;
    }

    struct Jump {
        Hay* hay;
        float playForward;
        std::function<void(Hay&)> landed;
    };
    std::deque<Jump> jumps;
    engine::rx::ReactiveCommand<> loaded;
    int consumeFx = 0;
    // Starts at -1 so that an untouched counter differs from one set to 0.
    int counter = -1;
    bool counterActive = false;
    std::vector<bool> animation;

private:
    engine::GameObject& _start;
    engine::GameObject& _finish;
};

}  // namespace game::testing

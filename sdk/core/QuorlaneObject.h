#pragma once
// The per-frame driver on the SDK's persistent engine object: polls reachability and the screen
// and runs the SDK's main-thread queue. It owns none of these services (the locator does), so
// when the engine destroys the object nothing bound in the locator dangles; the facade makes a
// new object and driver on its next access.

#include "engine/core/Component.h"

#include <functional>

namespace sdk {

class QuorlaneObject final : public engine::Component {
public:
    struct Hooks {
        std::function<void()> update;      // reachability, main-thread queue
        std::function<void()> lateUpdate;  // screen changes, after the frame's work
        std::function<void()> destroyed;
    };
    explicit QuorlaneObject(Hooks hooks) : _hooks(std::move(hooks)) {}

protected:
    void Update() override {
        if (_hooks.update) _hooks.update();
    }
    void LateUpdate() override {
        if (_hooks.lateUpdate) _hooks.lateUpdate();
    }
    void OnDestroy() override {
        if (_hooks.destroyed) _hooks.destroyed();
    }

private:
    Hooks _hooks;
};

}  // namespace sdk

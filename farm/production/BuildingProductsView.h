#pragma once
// An animal building's timer and crude counter: two objects with number texts over the building.
// The scene builder hands over the objects and how a text is shown; the last values are kept.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveCommand.h"
#include "farm/production/IBuildingProductsView.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class BuildingProductsView : public engine::Component, public IBuildingProductsView {
public:
    using Interfaces = engine::di::Interfaces<IBuildingProductsView>;
    using Text = std::function<void(const std::string&)>;

    struct Setup {
        engine::Ref<engine::GameObject> timer;
        engine::Ref<engine::GameObject> crudeCounter;
        Text timerText;
        Text crudeAmountText;
        Text crudeMaxText;
    };
    void Configure(Setup setup) { _setup = std::move(setup); }

    engine::rx::ReactiveCommand<>& OnLoaded() override { return _onLoaded; }
    void SetTimerActive(bool state) override;
    void SetTimerValue(int value) override;
    void SetCrudeCounterActive(bool state) override;
    void SetCrudeAmount(int value) override;
    void SetCrudeMax(int value) override;

    bool TimerActive() const { return _timerActive; }
    bool CrudeCounterActive() const { return _counterActive; }
    int TimerValue() const { return _timer; }
    int CrudeAmount() const { return _amount; }
    int CrudeMax() const { return _max; }

protected:
    void Start() override { _onLoaded.Execute(); }

private:
    Setup _setup;
    engine::rx::ReactiveCommand<> _onLoaded;
    bool _timerActive = false;
    bool _counterActive = false;
    int _timer = 0;
    int _amount = 0;
    int _max = 0;
};

}  // namespace game

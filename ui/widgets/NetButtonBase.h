#pragma once
// A button that needs a rewarded ad: usable only while its owner wants it (active), an ad is
// loaded (connected) and nothing blocks it (the tutorial's button blocker). While not usable a
// veil covers it; while it waits for an ad a preloader spins, 45 degrees every 0.1 s of play time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class INetButton {
public:
    virtual ~INetButton() = default;
    virtual void SetConnectedState(bool connected) = 0;
};

class IBlockable {
public:
    virtual ~IBlockable() = default;
    virtual engine::rx::ReactiveProperty<bool>& IsBlocked() = 0;
};

class NetButtonBase : public engine::Component, public INetButton, public IBlockable {
public:
    static constexpr float kPreloaderStep = 0.1f;      // seconds between turns
    static constexpr float kPreloaderDegrees = 45.0f;  // one turn

    // veil and preloader may be null.
    NetButtonBase(engine::ui::Button& button, engine::GameObject* veil, engine::GameObject* preloader);

    engine::rx::Observable<engine::rx::Unit> OnClick() const { return _onClick; }
    engine::rx::ReactiveProperty<bool>& IsBlocked() override { return _isBlocked; }
    void SetActiveState(bool active);
    void SetConnectedState(bool connected) override;
    void SetPreloaderActive(bool on);
    void ProcessButtonState();

    bool IsUsable() const { return _active && _connected && !_isBlocked.Value(); }
    bool IsActiveState() const { return _active; }
    bool IsConnected() const { return _connected; }
    bool IsPreloaderSpinning() const { return _spinning; }
    bool IsWaiting() const { return _waiting; }
    bool IsPreloaderShown() const;
    bool IsVeilShown() const;
    bool IsInteractable() const;

protected:
    // Waiting for its ad: the preloader spins whatever active and connected say.
    void SetWaiting(bool waiting) { _waiting = waiting; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    void Refresh();

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::GameObject> _veil;
    engine::Ref<engine::GameObject> _preloader;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onClick;
    engine::rx::ReactiveProperty<bool> _isBlocked{false};
    engine::rx::CompositeDisposable _subscriptions;
    bool _connected = true;
    bool _active = true;
    bool _waiting = false;
    bool _spinning = false;
    float _spinClock = 0.0f;
};

// A NetButtonBase for rewarded-ad offers.
class AdsButton final : public NetButtonBase {
public:
    using NetButtonBase::NetButtonBase;
    // The owner's offer: available, or waiting for its ad (not usable, the spinner turning until
    // the offer or the active state is set again).
    void SetAdAvailability(bool available);
    void SetAdAvailable(bool available) { SetAdAvailability(available); }
    bool IsAdAlreadyActive() const { return IsActiveState(); }
};

}  // namespace game

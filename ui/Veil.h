#pragma once
// The loading veil of the main scene: its own canvas on the veil's order (over the HUD, the
// screens and the popups) with the title, a spinner and the island load progress as a bar. It is
// up from the moment it wakes, so the first island load is covered without a DoVeil call; the
// level flow lifts it when the level is ready. While it is up it takes every press and key:
// nothing under it (the HUD, the joystick) hears of them.

#include "core/level/IVeil.h"
#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace engine {
class UiLayer;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class IScenesManager;

class Veil final : public engine::Component, public IVeil, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<IVeil>;

    // One spinner turn, in seconds of unscaled time. The canvas draws through the UiSystem (the
    // UI layer is kept for the callers that hand it over; headless runs draw nothing).
    explicit Veil(engine::UiLayer* /*ui*/, float rotationDuration = 1.0f) : _rotationDuration(rotationDuration) {}

    // The main scene's context injects the scene manager before the scene's first frame.
    void Inject(engine::di::Resolver& resolver) override;
    void SetScenesManager(std::shared_ptr<IScenesManager> scenes);

    // --- IVeil
    void DoVeil(std::function<void()> action) override;
    void DoUnveil() override;

    bool IsShown() const { return _shown; }
    bool IsSpinning() const { return _spinning; }
    float FillAmount() const { return _fill; }
    // The veil's canvas (a child object, active while the veil is up), its spinner and its bar.
    engine::ui::Canvas* GetCanvas() const { return _canvas.Get(); }
    engine::ui::Image* Spinner() const { return _spinner.Get(); }
    engine::ui::Image* ProgressFill() const { return _progress.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Show(bool shown);
    void SetFill(float value);

    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::Image> _spinner;
    engine::Ref<engine::ui::Image> _progress;
    engine::HookHandle _cover;
    std::shared_ptr<IScenesManager> _scenes;
    engine::rx::CompositeDisposable _subscriptions;
    float _rotationDuration;
    float _angle = 0.0f;  // spinner angle, radians
    float _fill = 0.0f;
    bool _shown = false;
    bool _spinning = false;
};

}  // namespace game

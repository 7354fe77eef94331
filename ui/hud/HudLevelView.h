/*
 * Declares the view that animates the next-level and reset buttons and turns their clicks into
 * streams a controller can subscribe to. The scene objects are held as plain pointers, while the
 * tweens are shared handles kept so that they can be stopped.
 */
#pragma once
// The level buttons near the bottom of the HUD (assets/ui/hud_level.json): the next island,
// offered with a pop-in and an endless pulse, and the world reset with its shaking notice.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/hud/IHudLevelView.h"
#include "ui/widgets/UiLayout.h"

#include <memory>

namespace engine {
class Scene;
class GameObject;
namespace tween {
class Tween;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class HudLevelView final : public engine::Component, public IHudLevelView {
public:
    using Interfaces = engine::di::Interfaces<IHudLevelView>;

    static UiViewSchema Schema();

    // Each pointer may stay null; the setters skip that part.
    struct Parts {
        engine::ui::Button* nextLevelButton = nullptr;
        engine::ui::Button* resetButton = nullptr;
        engine::GameObject* resetNotification = nullptr;
    };

    // Designer values.
    float notificationDuration = 1.0f;
    float notificationForce = 14.0f;  // reference units, upward
    int notificationVibrato = 2;
    // Peak of the pop-in and upper end of the pulse, whose lower end is 1.
    float nextLevelScaleSize = 1.12f;
    // Time for one half of the pulse, from the peak to 1 or back.
    float nextLevelDuration = 0.6f;
    float nextLevelAriseDuration = 0.3f;

    explicit HudLevelView(Parts parts);
    // Null, with the errors logged, when the layout does not load.
    static HudLevelView* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnNextLevelClick() const override { return _nextLevel.AsObservable(); }
    engine::rx::Observable<engine::rx::Unit> OnResetClick() const override { return _reset.AsObservable(); }
    void SetActive_NextLevelButton(bool state) override;
    void SetActive_ResetButton(bool state) override;
    void SetResetNotificationActive(bool state) override;
    void SetResetNotificationActive() { SetResetNotificationActive(true); }

    const Parts& GetParts() const { return _parts; }
    bool NotificationShaking() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();

    Parts _parts;
    engine::rx::Subject<engine::rx::Unit> _nextLevel;
    engine::rx::Subject<engine::rx::Unit> _reset;
    engine::rx::CompositeDisposable _subscriptions;
    std::shared_ptr<engine::tween::Tween> _ariseTween;
    // Set only once a pop-in completes, so it is null during the first one.
    std::shared_ptr<engine::tween::Tween> _returnTween;
    std::shared_ptr<engine::tween::Tween> _notificationTween;
    // Rest position of the notice, restored before each shake.
    glm::vec3 _notificationHome{0.0f};
};

}  // namespace game

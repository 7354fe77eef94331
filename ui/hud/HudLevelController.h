#pragma once
// The level buttons follow the island's stars: the next island is offered on a three-star island
// that is not its world's last, the reset on the last island from its first star, with the
// shaking notice once it has three. After the third-star popup closes the offer waits a moment;
// a travel drops it, also when the popup's closing comes from that same travel.

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <memory>

namespace game {

class IGcLevel;
class IHudLevelView;
class ITripleGemsPopupView;
class IUiNavigator;
struct TimingsConfig;

class HudLevelController final : public engine::di::IInitializable,
                                 public engine::di::ITickable,
                                 public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IHudLevelView> view;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<ITripleGemsPopupView> popup;
        std::shared_ptr<TimingsConfig> timings;
        // Scaled frame time.
        std::function<float()> deltaTime;
    };

    explicit HudLevelController(Collaborators c);

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _subscriptions.Dispose(); }

    bool HasPendingShow() const { return _pending; }

private:
    void ApplyResetState();
    void PopupClosed();
    void TravelHandler();

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    bool _pending = false;
    float _pendingTimer = 0.0f;
    bool _travelling = false;
};

}  // namespace game

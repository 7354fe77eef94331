#pragma once
// Tells every ad-aware button of the main scene, inactive ones included, whether a rewarded ad
// is loaded, at once and at each change.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>
#include <vector>

namespace game {

class IAdsManager;
class INetButton;

class UiNetStatusController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    UiNetStatusController(std::shared_ptr<IAdsManager> ads, std::vector<std::shared_ptr<INetButton>> buttons)
        : _ads(std::move(ads)), _buttons(std::move(buttons)) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

private:
    std::shared_ptr<IAdsManager> _ads;
    std::vector<std::shared_ptr<INetButton>> _buttons;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game

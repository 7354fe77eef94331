#pragma once
// Shows exactly the child whose index is the upgrade's current view index (none when the index
// is beyond the children).

#include "core/config/EUpgrade.h"

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <memory>

namespace game {

class GameProfile;

class HeroUpgradeViewActivator final : public engine::Component {
public:
    explicit HeroUpgradeViewActivator(EUpgrade type) : _type(type) {}
    void Construct(std::shared_ptr<GameProfile> gameProfile, std::function<int(EUpgrade, int)> getUpgradeViewIndex) {
        _gameProfile = std::move(gameProfile);
        _getUpgradeViewIndex = std::move(getUpgradeViewIndex);
    }
    void Begin();

protected:
    void Start() override { Begin(); }
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void Refresh();

    EUpgrade _type;
    std::shared_ptr<GameProfile> _gameProfile;
    std::function<int(EUpgrade, int)> _getUpgradeViewIndex;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game

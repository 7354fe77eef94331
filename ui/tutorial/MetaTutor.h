#pragma once
// The farm's one-time walk-through: take hay, feed the henhouse, wait for an egg, sell it, take
// the money, open the farm upgrades, buy a chicken and watch it. A saved step that moves on one
// at a time on game events, each step wishing its farm hint.

#include "core/config/EMetaTutorStep.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "ui/tutorial/ITutorialHintsController.h"

#include <functional>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameEvents;
class GameProfile;
class IFarmerBackpack;
class IGameProfileManager;
class IGcLevel;
class IGcUpgrade;
class IHayloftFacade;
class IUiNavigator;
struct TutorialConfig;
struct UpgradesConfig;

class MetaTutor final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    // The henhouse's production time while the step is before WaitForEgg.
    static constexpr float TutorEggProductionTime = 3.0f;
    // Hay put into the hayloft when the walk-through starts.
    static constexpr int StartHay = 10;

    struct Sources {
        std::shared_ptr<ITutorialHintsController> hints;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<const TutorialConfig> config;
        std::shared_ptr<const UpgradesConfig> upgrades;
        std::shared_ptr<GameEvents> events;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGcUpgrade> upgrade;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<IHayloftFacade> hayloft;
        // The hero's backpack while the farmer avatar is active, else null.
        std::function<IFarmerBackpack*()> backpack;
    };

    explicit MetaTutor(engine::di::Resolver& resolver);
    explicit MetaTutor(Sources sources);

    void Initialize() override;
    void Dispose() override { _disposables.Dispose(); }

    EMetaTutorStep Step() const;

private:
    void NextStep();
    void UpdateHints();
    void Save();
    bool BackpackHas(int goodsType) const;

    Sources _sources;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game

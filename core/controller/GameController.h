#pragma once
// The project-wide wallet and skin keeper. It keeps nothing itself: every value is in the live
// profile, and each change asks the profile manager for a save.

#include "core/controller/IGameController.h"
#include "engine/di/Interfaces.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfile;
class IGameProfileManager;
struct GameplayConfig;

class GameController final : public IGameController {
public:
    using Interfaces = engine::di::Interfaces<IGameController>;

    explicit GameController(engine::di::Resolver& resolver);
    GameController(std::shared_ptr<IGameProfileManager> profiles, std::shared_ptr<const GameplayConfig> gameplay);

    bool IsBuildingLocked(EBuilding type) const override;
    bool IsBuildingLocked(EBuilding type, int& levelRequired) const override;

    void AddSoftCcy(int addon, bool dontSave = false) override;
    void AddHardCcy(int addon) override;
    bool TrySpendHardCcy(int amount) override { return TrySpendHardCcy(amount, true); }
    bool TrySpendHardCcy(int amount, bool withSaving) override;
    bool TrySpendSoftCcy(int amount) override;

    void PurchaseSkin(ESkin type) override;
    void BorrowSkin(ESkin type) override;
    void ReturnSkin() override;
    void SetUsedSkin(ESkin type) override;

private:
    GameProfile& Profile() const;

    std::shared_ptr<IGameProfileManager> _profiles;
    std::shared_ptr<const GameplayConfig> _gameplay;
};

}  // namespace game

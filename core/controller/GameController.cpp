/*
 * Changes the coin and gem balances and the worn skin in the live profile, and tells whether the
 * player's highest level opens a building. Public calls fetch the profile through Profile(),
 * change its observable values and then ask the profile manager to save, so subscribers see a new
 * value before the save is requested. The two soft and hard currency calls that can skip the save
 * leave it to the caller.
 */
#include "core/controller/GameController.h"

#include "core/config/GameplayConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace game {

GameController::GameController(engine::di::Resolver& resolver)
    : GameController(resolver.Resolve<IGameProfileManager>(), resolver.Resolve<GameplayConfig>()) {}

GameController::GameController(std::shared_ptr<IGameProfileManager> profiles,
                               std::shared_ptr<const GameplayConfig> gameplay)
    : _profiles(std::move(profiles)), _gameplay(std::move(gameplay)) {
    if (!_profiles || !_gameplay)
        throw std::invalid_argument("GameController needs the profile manager and GameplayConfig");
}

// Fetched anew on every call because a reset can replace the profile; don't keep the reference
// across one.
GameProfile& GameController::Profile() const {
    return *_profiles->GetGameProfile();
}

bool GameController::IsBuildingLocked(EBuilding type) const {
    int levelRequired = 0;
    return IsBuildingLocked(type, levelRequired);
}

bool GameController::IsBuildingLocked(EBuilding type, int& levelRequired) const {
    auto it = _gameplay->UnlockBuildingByLevel.find(type);
    if (it == _gameplay->UnlockBuildingByLevel.end()) {
        levelRequired = 0;
        return false;
    }
    levelRequired = it->second;
    // Reaching the required level is enough: with a requirement of 5, a best level of 4 is locked
    // and 5 is open.
    return Profile().MaxLevelReached.Value() < levelRequired;
}

namespace {

// Currency stops at its type's ends rather than wrapping into the opposite sign.
template <typename T>
T SaturatingAdd(T value, T addon) {
    T sum;
    if (!__builtin_add_overflow(value, addon, &sum)) return sum;
    // An addition can overflow only in the direction of the addon's sign, so that sign picks the
    // end. For a 32-bit int, 2147483600 + 100 gives 2147483647.
    return addon > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace

void GameController::AddSoftCcy(int addon, bool dontSave) {
    GameProfile& p = Profile();
    // The explicit 64-bit type widens the addon before adding; otherwise the two argument types
    // would conflict in template deduction.
    p.SoftCurrency.SetValue(SaturatingAdd<std::int64_t>(p.SoftCurrency.Value(), addon));
    if (!dontSave) _profiles->Save(false);
}

void GameController::AddHardCcy(int addon) {
    GameProfile& p = Profile();
    p.HardCurrency.SetValue(SaturatingAdd(p.HardCurrency.Value(), addon));
    _profiles->Save(false);
}

bool GameController::TrySpendHardCcy(int amount, bool withSaving) {
    GameProfile& p = Profile();
    // Subtracting a negative amount would raise the balance. Zero passes and counts as a
    // successful spend.
    if (amount < 0) {
        engine::Log::Warning("TrySpendHardCcy: refused the negative amount {}", amount);
        return false;
    }
    if (p.HardCurrency.Value() < amount) return false;
    p.HardCurrency.SetValue(p.HardCurrency.Value() - amount);
    if (withSaving) _profiles->Save(false);
    return true;
}

bool GameController::TrySpendSoftCcy(int amount) {
    GameProfile& p = Profile();
    if (amount < 0) {
        engine::Log::Warning("TrySpendSoftCcy: refused the negative amount {}", amount);
        return false;
    }
    if (p.SoftCurrency.Value() < amount) return false;
    p.SoftCurrency.SetValue(p.SoftCurrency.Value() - amount);
    _profiles->Save(false);
    return true;
}

void GameController::PurchaseSkin(ESkin type) {
    Profile().Shop->PurchaseSkin(type);
    _profiles->Save(true);
    SetUsedSkin(type);
}

void GameController::BorrowSkin(ESkin type) {
    Profile().Shop->GiveSkinTemporary(type);
    _profiles->Save(true);
    SetUsedSkin(type);
}

void GameController::ReturnSkin() {
    GameProfile& p = Profile();
    const ESkin borrowed = p.Shop->TempSkin;
    // Both facts are read before ReturnTempSkin, which ends the loan they describe. A borrowed
    // skin that the player also owns stays on.
    const bool owned = p.Shop->IsSkinPurchased(borrowed);
    p.Shop->ReturnTempSkin();
    _profiles->Save(true);
    if (borrowed == p.UsedSkin.Value() && !owned) SetUsedSkin(ESkin::Default);
}

void GameController::SetUsedSkin(ESkin type) {
    Profile().UsedSkin.SetValue(type);
    _profiles->Save(false);
}

}  // namespace game

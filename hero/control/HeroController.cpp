#include "hero/control/HeroController.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/LevelGenConfig.h"
#include "core/config/SkinsConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/ITimer.h"
#include "hero/avatars/IHeroAvatar.h"
#include "hero/fx/IHeroBoostFx.h"
#include "hero/fx/IHeroCommonFx.h"
#include "world/hub/IIslandProxy.h"

#include <algorithm>
#include <cmath>

namespace game {

HeroController::HeroController(Collaborators collaborators) : _c(std::move(collaborators)) {}

int HeroController::ApplyHardnessMultiplier(int hardness, float grassMultiplier, float yellowMultiplier) {
    // Single precision on purpose: 1.5f * 3 must give 5, as on the devices.
    float product = (grassMultiplier * yellowMultiplier) * static_cast<float>(hardness);
    return static_cast<int>(std::ceil(product));
}

bool HeroController::IsStruggleRule(int power, int grassForce, float struggleRatio) {
    return grassForce > 0 && static_cast<float>(power) / static_cast<float>(grassForce) < struggleRatio;
}

bool HeroController::IsFirstLevelYellowGrass(EGrass type) const {
    return _c.gameProfile && _c.gameProfile->LevelNumber.Value() == 1 && type == EGrass::Yellow;
}

int HeroController::HardnessOf(EGrass type) const {
    const LevelGenConfig* level = _c.islandProxy ? _c.islandProxy->LevelGenConfig() : nullptr;
    if (!level) return 0;
    const LevelGrassData* data = level->Find(type);
    return data ? data->Hardness : 0;
}

void HeroController::UpdateIsFull() {
    int size = _c.trunkSize ? _c.trunkSize() : 0;
    _isFull.SetValue(Total() >= size);
}

void HeroController::Initialize() {
    GameProfile* profile = _c.gameProfile.get();
    // Fullness follows the counted hay and the trunk-size level (not the pieces in flight).
    _resource.Subscribe([this] { UpdateIsFull(); }).AddTo(_lifetimeDisposables);
    if (profile) {
        auto it = profile->Upgrades.find(EUpgrade::TrunkSize);
        if (it != profile->Upgrades.end() && it->second)
            it->second->Subscribe([this] { UpdateIsFull(); }).AddTo(_lifetimeDisposables);
    }
    // The boost effect moves to each new avatar's offset, or pauses on one without it.
    if (profile)
        profile->AcitveAvatar.Subscribe([this](EAvatar avatar) { ChangeAvatarHandler(avatar); })
            .AddTo(_avatarDisposables);
    // Erased grass makes its type resist for a moment (with the delay debuff, only after enough erases in a row).
    if (_c.islandProxy)
        _c.islandProxy->ErasedOne()
            .Subscribe([this](const ErasedTexel& texel) { ApplyDebuff(texel.type); })
            .AddTo(_lifetimeDisposables);
    // Hay the avatar picks up goes onto the stack.
    if (_c.heroAvatar)
        _c.heroAvatar->OnHayCollected()
            .Subscribe([this](Hay* hay) {
                if (hay) LoadHay(*hay);
            })
            .AddTo(_avatarDisposables);
    // The stack shows when the trunk is full.
    if (_c.hayStack.setFullState)
        _isFull.Subscribe([this](bool full) { _c.hayStack.setFullState(full); }).AddTo(_lifetimeDisposables);
    if (profile) {
        // A cycle other than the one at start plays the burst (a reset back to it plays nothing).
        int startCycle = profile->UpgradeCycle.Value();
        profile->UpgradeCycle.Skip(1)
            .Subscribe([this, startCycle](int cycle) {
                if (cycle != startCycle && _c.heroCommonFx) _c.heroCommonFx->PlayNextUpgrade();
            })
            .AddTo(_lifetimeDisposables);
        // Mower to driver: the burst one frame later.
        profile->AcitveAvatar.StartWith(EAvatar::None)
            .Pairwise()
            .Subscribe([this](const engine::rx::Pair<EAvatar>& pair) {
                if (pair.Previous != EAvatar::Mower || pair.Current != EAvatar::Driver) return;
                if (!_c.nextFrame) return;
                // Cancelled with the rest on Dispose.
                _lifetimeDisposables.Add(_c.nextFrame([this] {
                    if (_c.heroCommonFx) _c.heroCommonFx->PlayNextUpgrade();
                }));
            })
            .AddTo(_lifetimeDisposables);
        // A profile without a skin gets the default one.
        if (profile->UsedSkin.Value() == ESkin::None && _c.purchaseSkin && _c.skinsConfig)
            _c.purchaseSkin(_c.skinsConfig->Default);
    }
}

void HeroController::Dispose() {
    _lifetimeDisposables.Clear();
    _avatarDisposables.Clear();
    _lifetime.Dispose();
}

void HeroController::ChangeAvatarHandler(EAvatar avatar) {
    if (!_c.heroAvatar || !_c.heroBoostFx) return;
    if (auto offset = _c.heroAvatar->GetBoostEffectOffset(avatar)) {
        _c.heroBoostFx->UnpauseAll();
        _c.heroBoostFx->SetOffset(*offset);
    } else {
        _c.heroBoostFx->PauseAll();
    }
}

void HeroController::ApplyDebuff(EGrass type) {
    if (_c.versionConfig && _c.versionConfig->WithHeroDelaySpeedDebaf && _c.grassTypesConfig) {
        _eraseToDebuffCounter += 1;
        _eraseStateTimer = _c.grassTypesConfig->DelayBetweenErase;
        if (_eraseToDebuffCounter < _c.grassTypesConfig->EraseCountToDebuff) return;
    }
    auto& timer = _debuffs[type];
    if (!timer && _c.newTimer) timer = _c.newTimer();
    if (timer) timer->Set(0.1f);
}

void HeroController::Tick() {
    float dt = _c.deltaTime ? _c.deltaTime() : 0.0f;
    // The run of erases counted toward the debuff ends after a pause in erasing.
    if (_eraseStateTimer > 0)
        _eraseStateTimer -= dt;
    else
        _eraseToDebuffCounter = 0;
    // The hardest type still resisting, not a sum.
    float grassMpl = _c.grassHardnessMultiplier ? _c.grassHardnessMultiplier() : 1.0f;
    float yellowMpl = _c.firstLevelYellowGrassHardnessMultiplier ? _c.firstLevelYellowGrassHardnessMultiplier() : 1.0f;
    int force = 0;
    for (auto& [type, timer] : _debuffs) {
        if (!timer || timer->IsReady()) continue;
        float m = IsFirstLevelYellowGrass(type) ? yellowMpl : 1.0f;
        force = std::max(force, ApplyHardnessMultiplier(HardnessOf(type), grassMpl, m));
    }
    _grassForce = force;
    int power = _c.power ? _c.power() : 0;
    float ratio = _c.grassTypesConfig ? _c.grassTypesConfig->StruggleRatio : 0.0f;
    _isStruggle.SetValue(IsStruggleRule(power, _grassForce, ratio));
}

void HeroController::LoadHay(Hay& hay) {
    _reserved += 1;
    if (!_c.hayStack.push) {
        _reserved -= 1;
        AddHays(1, false);
        return;
    }
    _c.hayStack.push(hay, [this, alive = _lifetime.Watch()] {
        if (!alive.IsAlive()) return;
        _reserved -= 1;
        AddHays(1, false);
    });
}

void HeroController::AddHays(int count, bool forceIncreaseStackSize) {
    _resource.SetValue(_resource.Value() + count);
    if (forceIncreaseStackSize && _c.hayStack.addSkipedHay)
        for (int i = 0; i < count; ++i) _c.hayStack.addSkipedHay(EGrass::Green);
}

Hay* HeroController::UnloadHay(EGrass& type) {
    type = EGrass::None;
    Hay* hay = _c.hayStack.pop ? _c.hayStack.pop(type) : nullptr;
    _resource.SetValue(_resource.Value() - 1);
    _onUnloadHay.Execute();
    if (_resource.Value() <= 0 && _c.hayStack.resetHayStack) _c.hayStack.resetHayStack();
    return hay;
}

}  // namespace game

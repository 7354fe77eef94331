/*
 * Listens to the island's erase events and turns every so many of them into one saw-count step.
 * Initialize hooks the counter up, and UpgradeSawCount does the work, whether the counter or an
 * outside caller starts it. The upgrade and the repaint are independent, so either still happens
 * when the other's collaborators are absent.
 */
#include "game/devtools/RecordUtils.h"

#include "core/config/EUpgrade.h"
#include "core/config/RecordConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "hero/facade/IHeroBoosts.h"
#include "hero/facade/IHeroSkins.h"
#include "world/hub/IIslandProxy.h"

namespace game {

using engine::di::TryFound;

RecordUtils::RecordUtils(engine::di::Resolver& r)
    : _c{TryFound<IIslandProxy>(r), TryFound<IGcUpgrade>(r),   TryFound<IHeroBoosts>(r),   TryFound<IHeroSkins>(r),
         TryFound<GameProfile>(r),  TryFound<RecordConfig>(r), TryFound<UpgradesConfig>(r)} {}

void RecordUtils::Initialize() {
    if (!_c.island) return;
    _c.island->ErasedOne()
        .Subscribe([this] {
            // Events that arrive while the switch is off are not counted, but the count reached so
            // far is kept for the next time it is on.
            if (!_autoUpgradeState) return;
            ++_erasedCounter;
            const int every = _c.record ? _c.record->EraseCountToUpgrade : 0;
            // The comparison is strict: with a setting of 10 the eleventh event upgrades, and with
            // 0 or no record each one does.
            if (_erasedCounter > every) {
                _erasedCounter = 0;
                UpgradeSawCount();
            }
        })
        .AddTo(_subscriptions);
}

void RecordUtils::UpgradeSawCount() {
    if (_c.upgrades) {
        // Read once before anything changes, so the effect and the choice between the two upgrade
        // calls follow the same answer.
        const bool lastInCycle = _c.upgrades->IsMaxUpgradeInCycle(EUpgrade::SawCount);
        if (!lastInCycle && _c.heroEffects) _c.heroEffects->PlayNextCycleUpgrade();
        int level = 0;
        if (_c.profile) {
            auto it = _c.profile->Upgrades.find(EUpgrade::SawCount);
            if (it != _c.profile->Upgrades.end() && it->second) level = it->second->Value();
        }
        int levels = 0;
        if (_c.upgradesConfig) {
            auto it = _c.upgradesConfig->Upgrades.find(EUpgrade::SawCount);
            if (it != _c.upgradesConfig->Upgrades.end()) levels = static_cast<int>(it->second.Levels.size());
        }
        // With 5 levels the last index is 4, so level 3 still upgrades and 4 does not. A missing
        // config leaves 0 levels, and 0 < -1 blocks the upgrade; the cast to int above keeps that
        // subtraction signed.
        if (level < levels - 1) {
            if (lastInCycle) {
                _c.upgrades->CycleIncrement();
            } else {
                _c.upgrades->GetUpgradeFree(EUpgrade::SawCount);
            }
        }
    }
    if (_c.record && !_c.record->CarColors.empty() && _c.heroSkins) {
        const auto& colors = _c.record->CarColors;
        // The modulo wraps the running index: with 3 colours, index 3 paints colour 0 again.
        _c.heroSkins->SetCurrentSkinMainColor(colors[static_cast<std::size_t>(_currentCollorIndex) % colors.size()]);
        ++_currentCollorIndex;
    }
}

}  // namespace game

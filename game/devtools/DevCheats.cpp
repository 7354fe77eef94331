/*
 * Connects the developer key actions to the game systems they change. The constructor collects the
 * services, any of which may be absent, and Initialize subscribes one small handler per action.
 * Services are tested when a key fires, not when subscribing, so a missing one silences its own
 * cheats and leaves the others working.
 */
#include "game/devtools/DevCheats.h"

#include "core/config/EAvatar.h"
#include "core/config/EBoost.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "game/devtools/Extensions.h"
#include "game/devtools/IDevHudController.h"
#include "game/devtools/IInputManager.h"
#include "game/devtools/IRecordUtils.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroTrunk.h"

#include <functional>

namespace game {

using engine::di::TryFound;

DevCheats::DevCheats(engine::di::Resolver& r)
    : _c{TryFound<IInputManager>(r),       TryFound<IGcLevel>(r),     TryFound<IGameController>(r),
         TryFound<IGameProfileManager>(r), TryFound<IHeroTrunk>(r),   TryFound<IHayloftFacade>(r),
         TryFound<IBoostsManager>(r),      TryFound<IRecordUtils>(r), TryFound<IDevHudController>(r)} {}

// Meant to run once: another run would add a second set of subscriptions, and each key would then
// act twice.
void DevCheats::Initialize() {
    if (!_c.input) return;
    DevCheatsActions& actions = _c.input->DevCheats();
    // Listens to performed only, so a press acts once and not again on started or canceled.
    auto on = [this](engine::InputAction* action, std::function<void()> cheat) {
        _subscriptions.Add(Extensions::PerformedAsObservable(action).Subscribe([cheat] { cheat(); }));
    };
    // This helper and the two below return handlers that outlive Initialize, so they copy their
    // arguments instead of referring to locals.
    auto level = [this](auto f) {
        return [this, f] {
            if (_c.level) f(*_c.level);
        };
    };
    auto boost = [this](EBoost type) {
        return [this, type] {
            if (_c.boosts) _c.boosts->ApplyBoost(type, false);
        };
    };
    auto hays = [this](int count) {
        return [this, count] {
            if (_c.hero) _c.hero->AddHays(count, true);
        };
    };
    // The delta is relative to the current island: 1 for the next, -1 for the previous.
    on(actions.NextIsland(), level([](IGcLevel& l) { l.TryGoToIslandDelta(1); }));
    on(actions.PrevIsland(), level([](IGcLevel& l) { l.TryGoToIslandDelta(-1); }));
    on(actions.AddSoftCCY(), [this] {
        if (_c.controller) _c.controller->AddSoftCcy(SoftCcyAddon);
    });
    on(actions.AddHahdCCY(), [this] {
        if (_c.controller) _c.controller->AddHardCcy(HardCcyAddon);
    });
    on(actions.Add10hays(), hays(10));
    on(actions.Add100hays(), hays(100));
    on(actions.Add10HaysToHayloft(), [this] {
        if (_c.hayloft) _c.hayloft->Load(10);
    });
    on(actions.IncreaseLevelProgress(), level([](IGcLevel& l) { l.IncreaseProgress(ProgressAddon); }));
    on(actions.GatherAreaBoost(), boost(EBoost::GatherArea));
    on(actions.EndlessTrunkBoost(), boost(EBoost::EndlessTrunk));
    on(actions.MaxDamageBoost(), boost(EBoost::MaxDamage));
    on(actions.BladeSizeBoost(), boost(EBoost::BladeSize));
    on(actions.DisableBoosts(), [this] {
        if (!_c.boosts) return;
        // Lists the same four boosts that have a key above; a new boost key needs an entry here
        // too.
        for (EBoost type : {EBoost::MaxDamage, EBoost::GatherArea, EBoost::EndlessTrunk, EBoost::BladeSize})
            _c.boosts->CanselBoost(type);
    });
    on(actions.ToggleAutoUpgrade(), [this] {
        if (_c.record) _c.record->ToggleAutoUpgrades();
    });
    on(actions.UpgradeSawCount(), [this] {
        if (_c.record) _c.record->UpgradeSawCount();
    });
    on(actions.ToggleAvatar(), [this] { ToggleAvatar(); });
    on(actions.DevPanel(), [this] {
        if (_c.devHud) _c.devHud->SetActive(true);
    });
}

// Any avatar other than Mower becomes Mower, so Mower gives Driver and Driver gives Mower.
void DevCheats::ToggleAvatar() {
    if (!_c.profiles) return;
    auto profile = _c.profiles->GetGameProfile();
    if (!profile) return;
    const EAvatar current = profile->AcitveAvatar.Value();
    profile->AcitveAvatar.SetValue(current == EAvatar::Mower ? EAvatar::Driver : EAvatar::Mower);
    // Saved after the change, so the stored profile has the new avatar.
    _c.profiles->Save();
}

}  // namespace game

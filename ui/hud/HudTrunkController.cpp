/*
 * Feeds the trunk bar from four sources: the carried amount, the trunk size upgrade, the endless
 * boost and the open screen. The first two lead to UpdateBar, which reads both current values
 * afresh instead of using the event's; the boost swaps the two looks. Each source is skipped when
 * null, but without a view nothing is subscribed.
 */
#include "ui/hud/HudTrunkController.h"

#include "core/config/EBoost.h"
#include "core/config/EScreen.h"
#include "core/config/EUpgrade.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroTrunk.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudTrunkView.h"

#include <fmt/format.h>

namespace game {

HudTrunkController::HudTrunkController(Collaborators c) : _c(std::move(c)) {}

void HudTrunkController::Initialize() {
    if (!_c.view) return;
    if (_c.hero) _c.hero->Resource().Subscribe([this](int) { UpdateBar(); }).AddTo(_subscriptions);
    // A profile without this upgrade, or with a null entry, just gives no size events.
    if (_c.profile)
        if (auto it = _c.profile->Upgrades.find(EUpgrade::TrunkSize); it != _c.profile->Upgrades.end() && it->second)
            it->second->Subscribe([this](int) { UpdateBar(); }).AddTo(_subscriptions);
    if (_c.boosts)
        if (auto it = _c.boosts->States().find(EBoost::EndlessTrunk); it != _c.boosts->States().end())
            it->second.Subscribe([this](bool endless) { EndlessHandler(endless); }).AddTo(_subscriptions);
    if (_c.navigator)
        _c.navigator->Screen()
            .Subscribe([this](EScreen s) { _c.view->SetTrunkActive(s == EScreen::None || s == EScreen::Boost); })
            .AddTo(_subscriptions);
}

void HudTrunkController::UpdateBar() {
    if (!_c.hero || !_c.upgrades) return;
    const int value = _c.hero->Resource().Value();
    const int size = _c.upgrades->GetTrunkSize();
    _c.view->SetTrunkFillText(fmt::format("{} / {}", value, size));
    // A size of 0 or less shows a full bar and avoids dividing by zero.
    _c.view->SetTrunkFillRate(size > 0 ? static_cast<float>(value) / static_cast<float>(size) : 1.0f);
    // With size 30, reaching 30 pulses once and staying there does not; a drop to 29 rearms it.
    if (value >= size && !_full) {
        _c.view->PlayTrunkFull();
        _full = true;
    }
    if (value < size) _full = false;
}

void HudTrunkController::EndlessHandler(bool endless) {
    _c.view->SetTrunkInfiniteState(endless);
    _c.view->SetTrunkCommonState(!endless);
    // Brings the common bar up to date as it returns.
    if (!endless) UpdateBar();
}

}  // namespace game

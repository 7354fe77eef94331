/*
 * Gives other subsystems a single entry to the hero and forwards each call to the collaborator in
 * _c that owns the matter: controller, hay stack, avatar, skin, effects or backpack. Pointers are
 * checked on each call, so a partly wired hero answers with a neutral value or does nothing. The
 * facade keeps no copy of their state, so what it returns is what the collaborator reports at that
 * moment.
 */
#include "hero/facade/HeroFacade.h"

#include "hero/avatars/IHeroAvatar.h"
#include "hero/avatars/IHeroSkin.h"
#include "hero/control/IHeroController.h"
#include "hero/fx/IHeroBoostFx.h"
#include "hero/fx/IHeroCommonFx.h"
#include "hero/prefab/HeroInstaller.h"
#include "hero/tools/ISawDiscFx.h"
#include "hero/tools/ISawDiscScaler.h"
#include "world/hay/IHayStackFacade.h"

#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

namespace {

// What a hero without a controller (a bare test object) shows: an empty trunk, no struggle.
const engine::rx::ReadOnlyReactiveProperty<int>& NoResource() {
    // Static because callers get a reference that must outlive the call; facades without a
    // controller share this one constant.
    static const engine::rx::ReactiveProperty<int> none{0};
    return none;
}

const engine::rx::ReadOnlyReactiveProperty<bool>& NoStruggle() {
    static const engine::rx::ReactiveProperty<bool> none{false};
    return none;
}

}  // namespace

void HeroFacade::Inject(engine::di::Resolver& resolver) {
    // Wiring is left to the installer, which receives the whole game object rather than this
    // component alone.
    HeroInstaller::Wire(resolver, GetGameObject());
}

engine::Transform& HeroFacade::Transform() const {
    return GetTransform();
}

glm::vec3 HeroFacade::HayUnloadPos() const {
    // Without a hay stack the hero's own position stands in, so callers still get a usable point
    // in the world.
    return _c.hayStack ? _c.hayStack->HayUnloadPos() : GetTransform().Position();
}

glm::vec3 HeroFacade::MoneyBillboardsSpawnPos() const {
    return _c.heroAvatar ? _c.heroAvatar->MoneyBillboardsSpawnPos() : GetTransform().Position();
}

glm::vec3 HeroFacade::MoneyBillboardsSpawnOffset() const {
    return _c.heroAvatar ? _c.heroAvatar->MoneyBillboardsSpawnOffset() : glm::vec3(0.0f);
}

int HeroFacade::Total() const {
    return _c.heroController ? _c.heroController->Total() : 0;
}

const engine::rx::ReadOnlyReactiveProperty<int>& HeroFacade::Resource() const {
    // The choice is made at the call: a reference taken before a controller is set stays on the
    // constant zero and reports no later change.
    return _c.heroController ? _c.heroController->Resource() : NoResource();
}

engine::rx::Observable<engine::rx::Unit> HeroFacade::OnUnloadHay() const {
    return _c.heroController ? _c.heroController->OnUnloadHay() : engine::rx::Observable<engine::rx::Unit>{};
}

const engine::rx::ReadOnlyReactiveProperty<bool>& HeroFacade::IsStruggle() const {
    return _c.heroController ? _c.heroController->IsStruggle() : NoStruggle();
}

void HeroFacade::AddHays(int count, bool forceIncreaseStackSize) {
    if (_c.heroController) _c.heroController->AddHays(count, forceIncreaseStackSize);
}

Hay* HeroFacade::UnloadHay(EGrass& type) {
    // Cleared first, so a hero without a controller returns null together with None instead of the
    // caller's old value. With a controller, its rule still holds: call only while Resource is
    // above 0, as nothing checks it here.
    type = EGrass::None;
    return _c.heroController ? _c.heroController->UnloadHay(type) : nullptr;
}

void HeroFacade::LoadHay(Hay& hay) {
    if (_c.heroController) _c.heroController->LoadHay(hay);
}

void HeroFacade::SetSkin(ESkin type) {
    if (_c.heroSkin) _c.heroSkin->SetActive(type);
}

void HeroFacade::SetUsedSkin() {
    if (_c.heroSkin) _c.heroSkin->SetUsed();
}

void HeroFacade::SetCurrentSkinMainColor(const Color& color) {
    if (_c.heroSkin) _c.heroSkin->SetMainColor(color);
}

engine::MeshRenderer* HeroFacade::GetVehicleMeshRenderer() const {
    // Null without a skin, so callers must check before using the renderer.
    return _c.heroSkin ? _c.heroSkin->ActiveMeshRenderer() : nullptr;
}

bool HeroFacade::ForceCollectState() const {
    return _c.heroAvatar && _c.heroAvatar->ForceCollectState();
}

float HeroFacade::HayTriggerRadius() const {
    // Zero without an avatar, meaning no pick-up reach.
    return _c.heroAvatar ? _c.heroAvatar->HayTriggerRadius() : 0.0f;
}

void HeroFacade::SetHayTriggerRadius(float value) {
    if (_c.heroAvatar) _c.heroAvatar->SetHayTriggerRadius(value);
}

void HeroFacade::SetForceCollectState(bool state) {
    if (_c.heroAvatar) _c.heroAvatar->SetForceCollectState(state);
}

void HeroFacade::SetInfiniteTrunkState(bool state) {
    if (_c.hayStack) _c.hayStack->SetInfiniteState(state);
}

void HeroFacade::RefreshResource() {
    if (_c.heroController) _c.heroController->RefreshResource();
}

void HeroFacade::SetSawDiscScale(const glm::vec3& scale, float animationDuration) {
    // Goes to every scaler in the list, so all discs get the same scale and duration; an empty
    // list does nothing.
    for (ISawDiscScaler* s : _c.sawDiscScalers) s->SetScale(scale, animationDuration);
}

void HeroFacade::ResetSawDiscScale(float animationDuration) {
    for (ISawDiscScaler* s : _c.sawDiscScalers) s->ResetScale(animationDuration);
}

void HeroFacade::ResetSawDiscScale(const glm::vec3& scale, float animationDuration) {
    // Unlike the overload above, this one passes a scale along with the reset.
    for (ISawDiscScaler* s : _c.sawDiscScalers) s->ResetScale(scale, animationDuration);
}

void HeroFacade::SetActive(bool state) {
    GetGameObject().SetActive(state);
}

void HeroFacade::SetActive(bool state, const glm::vec3& position, const glm::quat& rotation) {
    engine::Transform& t = GetTransform();
    // Takes only x and z from the position and keeps the present height: a hero at height 0.5 sent
    // to (3, 9, 4) lands at (3, 0.5, 4). The move comes before the activation, so a hero being
    // switched on is already in its new place.
    t.SetPositionAndRotation(glm::vec3(position.x, t.Position().y, position.z), rotation);
    SetActive(state);
}

void HeroFacade::PlayStopBoostFx(bool toPlay, EBoost type) {
    // Max damage is more than an effect: the controller's state changes along with the disc
    // effects. The return keeps this boost away from heroBoostFx, which handles the other types.
    if (type == EBoost::MaxDamage) {
        if (_c.heroController) _c.heroController->SetMaxDamageState(toPlay);
        for (ISawDiscFx* fx : _c.sawDiscFxs) fx->PlayStopMaxDamage(toPlay);
        return;
    }
    if (_c.heroBoostFx) _c.heroBoostFx->PlayStop(toPlay, type);
}

void HeroFacade::PlayNextCycleUpgrade() {
    if (_c.heroCommonFx) _c.heroCommonFx->PlayNextUpgrade();
}

IFarmerBackpack* HeroFacade::FarmerBackpack() const {
    // Comes from the avatar, while the goods calls below use the backpack held in _c.
    return _c.heroAvatar ? _c.heroAvatar->GetFarmerBackpack() : nullptr;
}

IFarmerMoneyLoader* HeroFacade::FarmerMoneyLoader() const {
    return _c.heroAvatar ? _c.heroAvatar->GetFarmerMoneyLoader() : nullptr;
}

// The hero has no farmer backpack controller yet: no goods go in or come out.
void HeroFacade::LoadGoodsVisual(Goods& goods) {
    if (_c.farmerBackpack) _c.farmerBackpack->LoadGoodsVisual(goods);
}

Goods* HeroFacade::UnloadGoods(EGoods type) {
    // Null means no backpack is wired, so callers must check the result.
    return _c.farmerBackpack ? _c.farmerBackpack->UnloadGoods(type) : nullptr;
}

Goods* HeroFacade::UnloadGoods() {
    // The overload without a type leaves the choice of goods to the backpack.
    return _c.farmerBackpack ? _c.farmerBackpack->UnloadGoods() : nullptr;
}

void HeroFacade::Clear() {
    if (_c.farmerBackpack) _c.farmerBackpack->Clear();
}

}  // namespace game

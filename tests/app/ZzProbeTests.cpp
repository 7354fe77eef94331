/*
 * Plays a path through the upgrade building in the running game and prints what it finds at each
 * stage: the hero's position, the active building, the screen shown, the saw level and the coins.
 * It first gives the live profile coins and the driver avatar, then steers with held keys, then
 * presses at a fixed point. Each leg starts where the one before stopped, so a change to one
 * shifts everything after it. The printed figures are the result.
 */
#include "tests/app/game_run_fixture.h"
#include "hero/prefab/HeroPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "farm/buildings/Buildings.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/screens/UiUpgradeElementView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include <cstdio>
#include "core/profile/IGameProfileManager.h"
#include "core/profile/GameProfile.h"
namespace game {
class Probe : public GameRunFixture {};
TEST_F(Probe, Positions) {
    // Pumps until the first island's level is ready; the scene lookups and resolves below need the
    // scenes loaded.
    StartGame();
    engine::GameObject* hero = PlatformScene()->Find(HeroPrefab::Name, true);
    auto* t = &hero->GetTransform();
    auto main = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main);
    auto b = main->Resolve<Buildings>();
    auto p = main->Resolve<IGameProfileManager>()->GetGameProfile();
    std::printf("start %.2f %.2f\n", t->Position().x, t->Position().z);
    // The two profile changes are a frame apart, and the second print shows whether they moved the
    // hero.
    p->SoftCurrency.SetValue(500);
    pump.Pump();
    p->AcitveAvatar.SetValue(EAvatar::Driver);
    pump.Pump();
    std::printf("start2 %.2f %.2f f=%llu\n", t->Position().x, t->Position().z, (unsigned long long)pump.App().GetTime().FrameCount());
    Key(SDL_SCANCODE_S, true);
    for (int i = 0; i < 400; ++i) pump.Pump();
    Key(SDL_SCANCODE_S, false);
    for (int i = 0; i < 20; ++i) pump.Pump();
    std::printf("stopped at %.2f %.2f b=%d\n", t->Position().x, t->Position().z, (int)b->Active.Value());
    Key(SDL_SCANCODE_W, true);
    int i = 0;
    // Stops at z -14.2 or after 400 frames, so a printed count below 400 means the line was
    // reached.
    for (; i < 400 && t->Position().z < -14.2f; ++i) pump.Pump();
    Key(SDL_SCANCODE_W, false);
    std::printf("up frames %d at %.2f %.2f\n", i, t->Position().x, t->Position().z);
    Key(SDL_SCANCODE_A, true);
    for (i = 0; i < 400 && (int)b->Active.Value() != 2; ++i) pump.Pump();
    std::printf("left frames %d at %.2f %.2f\n", i, t->Position().x, t->Position().z);
    // The key stays down six more frames, carrying the hero on past the point where the building
    // became active.
    for (int j = 0; j < 6; ++j) pump.Pump();
    Key(SDL_SCANCODE_A, false);
    for (int j = 0; j < 60; ++j) { pump.Pump(); if (j%10==0) std::printf("W%d %.2f %.2f b=%d s=%d\n", j, t->Position().x, t->Position().z, (int)b->Active.Value(), (int)main->Resolve<IUiNavigator>()->Screen().Value()); }
    std::printf("b=%d screen=%d at %.2f %.2f\n", (int)b->Active.Value(), (int)main->Resolve<IUiNavigator>()->Screen().Value(), t->Position().x, t->Position().z);
    auto ptr = [&](engine::EPointerPhase ph) { engine::InputScriptEvent e; e.kind = engine::InputScriptEvent::EKind::Pointer; e.phase = ph; e.position = {425, 337}; input.Apply(e); };
    // Down and up are two frames apart, so the press and the release are handled in different
    // frames.
    ptr(engine::EPointerPhase::Down); pump.Pump(); pump.Pump(); ptr(engine::EPointerPhase::Up); pump.Pump(); pump.Pump();
    std::printf("level %d coins %lld\n", p->Upgrades.at(EUpgrade::SawCount)->Value(), (long long)p->SoftCurrency.Value());
    auto s = main->Resolve<IUiUpgradeScreen>();
    auto* us = dynamic_cast<UiUpgradeScreen*>(s.get());
    for (auto* v : us->GetGameObject().GetComponentsInChildren<UiUpgradeElementView>(true)) {
        auto* r = v->GetParts().buyButton->GetGameObject().GetComponent<engine::ui::RectTransform>();
        std::array<glm::vec3, 4> c; r->GetWorldCorners(c);
        std::printf("%s active=%d buy=%d free=%d (%.0f,%.0f)-(%.0f,%.0f)\n", v->GetGameObject().Name().c_str(), (int)v->GetGameObject().ActiveInHierarchy(), v->IsBuyShown(), v->IsFreeShown(), c[0].x, c[0].y, c[2].x, c[2].y);
    }
}
}

// The loading veil over the scene sequence: up from the moment it wakes, following the island
// load progress, running its action while shown, and lifted on request.

#include "core/startup/IScenesManager.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/FramePump.h"
#include "ui/Veil.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class FakeScenes final : public IScenesManager {
public:
    engine::rx::Observable<engine::rx::Unit> OnSplashComplete() const override { return _event; }
    engine::rx::Observable<engine::rx::Unit> OnPlatformLoaded() const override { return _event; }
    engine::rx::Observable<engine::rx::Unit> OnIslandLoaded() const override { return _event; }
    const engine::rx::ReadOnlyReactiveProperty<float>& SceneLoadProgress() const override { return Progress; }
    void LoadIsland() override {}
    void UnloadIsland() override {}
    void ReloadAllScenes(std::function<void()>) override {}

    engine::rx::ReactiveProperty<float> Progress{0.0f};

private:
    engine::rx::ReactiveCommand<> _event;
};

TEST(ScenesVeil, IsUpFromWakeAndFollowsTheLoadProgress) {
    engine::testing::FramePump pump;
    auto scenes = std::make_shared<FakeScenes>();
    auto& veil = pump.TestScene().CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    veil.SetScenesManager(scenes);
    EXPECT_TRUE(veil.IsShown());
    scenes->Progress.SetValue(0.4f);
    EXPECT_FLOAT_EQ(veil.FillAmount(), 0.4f);

    veil.DoUnveil();
    EXPECT_FALSE(veil.IsShown());
    EXPECT_FALSE(veil.IsSpinning());

    bool shownDuringAction = false;
    veil.DoVeil([&] { shownDuringAction = veil.IsShown() && !veil.IsSpinning(); });
    EXPECT_TRUE(shownDuringAction);
    EXPECT_TRUE(veil.IsSpinning());
}

}  // namespace
}  // namespace game

// The interface's cost per frame: the HUD's wallets alone, and the HUD under a busy screen (the
// gem popup open, coins in flight, a scrolled list of 60 rows); and the heap allocations of an
// idle HUD frame after warm-up (the goal is none). Headless: ImGui's frame, layout, hit-testing
// and every draw callback run; nothing reaches a GPU.

#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "ui/effects/UiGetCoinEffect.h"
#include "ui/hud/HudCurrencyView.h"
#include "ui/hud/TripleGemsPopupView.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {
// Constant-initialized, so it is ready for allocations made while other globals are still being
// constructed; atomic because any thread may allocate.
std::atomic<long long> g_allocations{0};
}

// Replaces the global operator for the whole program, so library allocations made through plain
// new count too. Direct malloc calls and over-aligned new do not pass through here.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so a request for 0 bytes asks
    // for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new, since memory from malloc must go back through
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct UiBench {
    UiBench() {
        engine::Log::SetConsole(false);
        app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        app->SetHeadless(true);
        layer = std::make_unique<engine::UiLayer>(*app, input, nullptr);
        system = std::make_unique<engine::ui::UiSystem>(*app, &input, layer.get(), nullptr);
        tweens = std::make_unique<engine::TweenDriver>(*app);
        engine::Scene& scene = app->Scenes().CreateScene("Bench");
        app->Scenes().SetActiveScene(scene);
        engine::GameObject& hud = scene.CreateGameObject("Hud");
        soft = &hud.CreateChild("Soft").AddComponent<game::UiGetCoinEffect>(layer.get());
        game::UiGetCoinEffect::Settings gems;
        gems.sprite = game::UiGetCoinEffect::ESprite::Gem;
        hard = &hud.CreateChild("Hard").AddComponent<game::UiGetCoinEffect>(layer.get(), gems);
        view = &hud.AddComponent<game::HudCurrencyView>(layer.get(), *soft, *hard);
        view->SetSoftCurrencyAmount(123456);
        view->SetHardCurrencyAmount(42);
        popup = &game::TripleGemsPopupView::Build(scene);
        auto& list = engine::ui::UiBuilder::CreateCanvas(scene, "List", engine::ui::Canvas::kScreensOrder);
        list.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
        auto& scroll = engine::ui::UiBuilder::CreateScrollView(list.Rect(), "Scroll", {900, 1400});
        // The rows' heights add up to 6600 units against a view 1400 high.
        for (int i = 0; i < 60; ++i)
            engine::ui::UiBuilder::CreateText(*scroll.Content(), "Row", "Row " + std::to_string(i), 48.0f, {860, 110});
        busy = &list.GetGameObject();
        busy->SetActive(false);
        // Runs the first frames here, with the list hidden, so that they stay out of the timed
        // loops.
        for (int i = 0; i < 5; ++i) app->Frame();
    }
    // The tween manager is shared and outlives this object, so its tweens are killed before the
    // members they may refer to are destroyed.
    ~UiBench() { engine::TweenManager::Shared().KillAll(); }

    // Fills in the popup's values before activating it, so its first frame already shows them.
    void Busy() {
        busy->SetActive(true);
        popup->SetReward(5);
        popup->SetTripleReward(15);
        popup->SetAdButtonActive(false);
        popup->SetActive(true);
    }
    // Meant to be called every frame: an effect is launched again only once its last flight is
    // over, which keeps coins moving without piling up launches.
    void Fly() {
        if (!soft->IsBusy()) soft->SpawnCoinsForTotal(13, 100, nullptr, nullptr);
        if (!hard->IsBusy()) hard->Play(40, nullptr, nullptr);
    }

    // Members are destroyed in reverse order, so the tween driver, UI system and layer go before
    // the application and input they were built on. Keep these two first.
    engine::Input input;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::UiLayer> layer;
    std::unique_ptr<engine::ui::UiSystem> system;
    std::unique_ptr<engine::TweenDriver> tweens;
    game::UiGetCoinEffect* soft = nullptr;
    game::UiGetCoinEffect* hard = nullptr;
    game::HudCurrencyView* view = nullptr;
    game::TripleGemsPopupView* popup = nullptr;
    engine::GameObject* busy = nullptr;
};

// The 120 warm-up frames cover two seconds of simulated time at the fixed 1/60 step.
void BM_UiFrameHud(benchmark::State& state) {
    UiBench bench;
    for (int i = 0; i < 120; ++i) bench.app->Frame();  // warm-up
    // Read after the warm-up, so setup is not counted. The counter averages over the loop: 600
    // allocations in 300 frames give 2.0, and even a single one in 1000 frames shows as 0.001.
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        bench.app->Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_UiFrameHud);

// The screen is opened and run for ten frames before timing starts, while Fly sits inside the
// loop, so the cost of launching coins is part of the result.
void BM_UiFrameHudAndBusyScreen(benchmark::State& state) {
    UiBench bench;
    bench.Busy();
    for (int i = 0; i < 10; ++i) bench.app->Frame();
    for (auto _ : state) {
        bench.Fly();
        bench.app->Frame();
    }
}
BENCHMARK(BM_UiFrameHudAndBusyScreen);

}  // namespace

#pragma once
// The scene sequence fired by hand: its events and load progress are a test's to set, and every
// island or reload request is recorded ("load", "unload", "reload"). A reload runs its unload
// action at once.

#include "core/startup/IScenesManager.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <string>
#include <vector>

namespace game::testing {

class FakeScenesManager final : public IScenesManager {
public:
    engine::rx::Observable<engine::rx::Unit> OnSplashComplete() const override { return splashComplete; }
    engine::rx::Observable<engine::rx::Unit> OnPlatformLoaded() const override { return platformLoaded; }
    engine::rx::Observable<engine::rx::Unit> OnIslandLoaded() const override { return islandLoaded; }
    const engine::rx::ReadOnlyReactiveProperty<float>& SceneLoadProgress() const override { return progress; }
    void LoadIsland() override { Record("load"); }
    void UnloadIsland() override { Record("unload"); }
    void ReloadAllScenes(std::function<void()> onUnload) override {
        Record("reload");
        if (onUnload) onUnload();
    }

    engine::rx::ReactiveCommand<> splashComplete;
    engine::rx::ReactiveCommand<> platformLoaded;
    engine::rx::ReactiveCommand<> islandLoaded;
    engine::rx::ReactiveProperty<float> progress{0.0f};
    // The requests in order; when `record` is set, it gets each request instead (a test that
    // logs several fakes into one list).
    std::vector<std::string> calls;
    std::function<void(const std::string&)> record;

private:
    void Record(const std::string& call) {
        if (record)
            record(call);
        else
            calls.push_back(call);
    }
};

}  // namespace game::testing

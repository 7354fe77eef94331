#pragma once
// The hero's trunk as the unload building sees it: a list of grass types a test fills, handed
// out last first without hay objects, and fixed points for the flights and the coin labels.

#include "hero/facade/IHeroTrunk.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <cstddef>
#include <vector>

namespace game::testing {

class FakeHeroTrunk final : public IHeroTrunk {
public:
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return resource; }
    glm::vec3 HayUnloadPos() const override { return {0, 2, 0}; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return unloaded; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return isStruggle; }
    void AddHays(int count, bool) override { added += count; }
    Hay* UnloadHay(EGrass& type) override {
        type = trunk.empty() ? EGrass::None : trunk.back();
        if (!trunk.empty()) trunk.pop_back();
        resource.SetValue(static_cast<int>(trunk.size()));
        unloaded.Execute();
        return nullptr;
    }
    void SetInfiniteTrunkState(bool state) override { infinite = state; }
    glm::vec3 MoneyBillboardsSpawnPos() const override { return {0, 3, 0}; }
    glm::vec3 MoneyBillboardsSpawnOffset() const override { return {}; }

    void Fill(int count, EGrass type) {
        trunk.insert(trunk.end(), static_cast<std::size_t>(count), type);
        resource.SetValue(static_cast<int>(trunk.size()));
    }

    std::vector<EGrass> trunk;
    engine::rx::ReactiveProperty<int> resource{0};
    engine::rx::ReactiveProperty<bool> isStruggle{false};
    engine::rx::ReactiveCommand<> unloaded;
    int added = 0;
    bool infinite = false;
};

}  // namespace game::testing

#pragma once
// The island hub with a hand-set level record and erase events fired by hand: no grass map, a
// trolley station only when a test sets one, erasers ignored.

#include "core/config/LevelGenConfig.h"
#include "world/hub/IIslandProxy.h"

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace game::testing {

class FakeIslandProxy final : public IIslandProxy {
public:
    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return erasedTotal; }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return erasedOne.AsObservable(); }
    const game::LevelGenConfig* LevelGenConfig() const override { return hasLevel ? &level : nullptr; }
    IGrassMap* GrassMap() const override { return nullptr; }
    ITrolleyBuilding* TrolleyBuilding() const override { return trolley; }
    void AddBendCircleEraser(GrassEraserRef) override {}
    void RemoveBendCircleEraser(GrassEraserRef) override {}
    void AddCircleEraser(GrassEraserRef) override {}
    void RemoveCircleEraser(GrassEraserRef) override {}

    // One texel of `type` mowed.
    void Erase(EGrass type) { erasedOne.OnNext(ErasedTexel{{0, 0}, type}); }
    // What one hay of `type` is worth on this island.
    void SetValue(EGrass type, float value) {
        for (auto& g : level.Grass)
            if (g.Color == type) {
                g.HayValue = value;
                return;
            }
        LevelGrassData data;
        data.Color = type;
        data.HayValue = value;
        level.Grass.push_back(data);
    }

    engine::rx::ReactiveProperty<int> erasedTotal{0};
    ITrolleyBuilding* trolley = nullptr;
    engine::rx::Subject<ErasedTexel> erasedOne;
    game::LevelGenConfig level;
    bool hasLevel = true;
};

}  // namespace game::testing

#pragma once
// The recycle bin: while the farmer stands in its zone with goods in the backpack, it throws one
// goods every GoodsUnloadDelay seconds into the bin (the first one delay after arriving) and
// returns it to the pool. It pays nothing and ignores its level lock; its renderers follow the
// lock look like the building's own.

#include "farm/buildings/BuildingBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class IGoodsSpawner;
class IHeroFarmer;
struct FarmConfig;

class Recycle : public BuildingBase {
public:
    void ConfigureBin(engine::Ref<engine::Transform> loadPoint,
                      std::vector<engine::Ref<engine::MeshRenderer>> renderers);

    void Inject(engine::di::Resolver& resolver) override;
    // `backpackCount` says how many goods the farmer carries (0 without a backpack).
    void ConstructBin(std::shared_ptr<IHeroFarmer> hero, std::shared_ptr<const FarmConfig> farm,
                      std::shared_ptr<IGoodsSpawner> spawner, std::function<int()> backpackCount);

    float Timer() const { return _timer; }

protected:
    void Start() override;
    void Update() override;
    void SetupBuildingView(bool isLocked) override;

private:
    void ThrowOne();

    engine::Ref<engine::Transform> _loadPoint;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    std::shared_ptr<IHeroFarmer> _hero;
    std::shared_ptr<const FarmConfig> _farmConfig;
    std::shared_ptr<IGoodsSpawner> _spawner;
    std::function<int()> _backpackCount;
    float _timer = 0.0f;
};

}  // namespace game

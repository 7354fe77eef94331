#pragma once
// The goods of a pile laid out on a grid in the pile's local frame: rows step towards -x, goods in
// a row towards -z, layers upwards by one model height. Optionally an unfilled last row is centred
// against a full one. A push or pop re-places only the last few goods, never the whole pile.

#include "core/config/EGoods.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/stacks/IFarmStackView.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace game {

class Goods;
class IGoodsSpawner;
struct FarmConfig;

class FarmStackView : public engine::Component, public engine::di::IInjectable, public IFarmStackView {
public:
    using Interfaces = engine::di::Interfaces<IFarmStackView>;
    static constexpr int RelocateReserveCount = 5;

    // Scene data, set before injection.
    void Configure(glm::ivec2 baseSizeInt, EGoods type, glm::vec3 offset, glm::vec3 verticalOffset,
                   bool alignCenterByX);

    // Measures one goods of the pile type (spawned far below and returned at once).
    void Inject(engine::di::Resolver& resolver) override;
    // Test seam: what Inject resolves.
    void Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGoodsSpawner> spawner);

    EGoods Type() const override { return _type; }
    void Load() override;
    void Load(Goods& goods) override;
    void LoadVisual(Goods& goods, int slot, std::function<void()> landed) override;
    Goods* Unload() override;
    float GetHeight() const override;
    void ResetStack() override;

    // Local position of slot i (before centring).
    glm::vec3 SlotPosition(int i) const;
    std::size_t ContentCount() const { return _content.size(); }
    Goods* ContentAt(std::size_t i) const;

private:
    void Place(Goods& goods, int slot);
    void RelocateLast();

    glm::ivec2 _baseSizeInt{1, 1};
    EGoods _type = EGoods::None;
    glm::vec3 _offset{0.0f};
    glm::vec3 _verticalOffset{0.0f};
    bool _alignCenterByX = false;

    std::shared_ptr<const FarmConfig> _config;
    std::shared_ptr<IGoodsSpawner> _spawner;
    std::vector<engine::Ref<Goods>> _content;
    glm::ivec3 _sizeInt{1, 0, 1};
    glm::vec3 _modelSize{0.0f};
    glm::vec3 _halfIntervalItemPosition{0.0f};
};

}  // namespace game

#pragma once
// Money packs laid out on a grid in the heap's local frame (no offsets, no centring).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/money/IMoneyHeapView.h"
#include "farm/money/Money.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace game {

struct FarmConfig;

class MoneyHeapView : public engine::Component, public engine::di::IInjectable, public IMoneyHeapView {
public:
    using Interfaces = engine::di::Interfaces<IMoneyHeapView>;

    void Configure(glm::ivec2 baseSizeInt);
    // Measures a pack from the pool's template.
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<Money::Pool> pool);

    void Load() override;
    void LoadVisual(Money& money, int slot, std::function<void()> landed) override;
    Money* Unload() override;
    void ResetHeap() override;

    glm::vec3 SlotPosition(int i) const;
    std::size_t ContentCount() const { return _content.size(); }

private:
    void Place(Money& money, int slot);

    glm::ivec2 _baseSizeInt{1, 1};
    std::shared_ptr<const FarmConfig> _config;
    std::shared_ptr<Money::Pool> _pool;
    std::vector<engine::Ref<Money>> _content;  // top = back
    glm::ivec3 _sizeInt{1, 0, 1};
    glm::vec3 _modelSize{0.0f};
};

}  // namespace game

#pragma once
// Where the market's sold money packs appear.

namespace engine {
class Transform;
}

namespace game {

class IMarketView {
public:
    virtual ~IMarketView() = default;
    virtual engine::Transform& MoneySpawnPoint() = 0;
};

}  // namespace game

#pragma once
// Object context of the market: its base component and buyer queue from the hierarchy, the
// market and hero-at-market controllers, the view, the money heap and every goods pile. Build
// puts the market's counter, piles, heap, buyer points and zones on its building object, from
// assets/scenes/market.json.

#include "engine/di/Installer.h"

namespace engine {
class GameObject;
}

namespace game {

class Zone;

class MarketInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;

    // `root` is the market building's object, `zone` the farmer's zone in front of it.
    static void Build(engine::GameObject& root, Zone& zone);
};

}  // namespace game

/*
 * Lets a buyer show an emoji through a small interface, backed by a component whose effects are
 * given at construction.
 */
#pragma once
// A buyer's emoji effects: Play shows one of them, drawn uniformly.

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"

#include <vector>

namespace game {

class ParticleFX;

class IBuyerEmojies {
public:
    virtual ~IBuyerEmojies() = default;
    virtual void Play() = 0;
};

class BuyerEmojies : public engine::Component, public IBuyerEmojies {
public:
    using Interfaces = engine::di::Interfaces<IBuyerEmojies>;

    // The default seed is fixed, so instances built without one start from the same generator
    // state.
    explicit BuyerEmojies(std::vector<engine::Ref<ParticleFX>> effects, uint64_t seed = 0xE30'1135ull)
        : _buyerEmojies(std::move(effects)), _random(seed) {}
    void Play() override;

private:
    // An entry may be dead when it is drawn, so Play checks it.
    std::vector<engine::Ref<ParticleFX>> _buyerEmojies;
    engine::Random _random;
};

}  // namespace game

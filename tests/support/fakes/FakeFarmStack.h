/*
 * Keeps two lists of borrowed goods, those standing and those still in flight. Push adds to the
 * standing list directly, while PushVisual goes through the flying list and Land moves everything
 * across. Count and Pop look at standing goods only, so a held flight is invisible to both until
 * it lands.
 */
#pragma once
// A goods pile that counts what stands on it; flights land at once unless held, then on Land().

#include "farm/stacks/IFarmStackFacade.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <functional>
#include <utility>
#include <vector>

namespace game::testing {

class FakeFarmStack final : public IFarmStackFacade {
public:
    FakeFarmStack(EGoods type, FakeGoodsSpawner& spawner) : _type(type), _spawner(spawner) {}
    int Count() const override { return static_cast<int>(standing.size()); }
    EGoods Type() const override { return _type; }
    float Height() const override { return 0.0f; }
    void Push() override { standing.push_back(&_spawner.Spawn(glm::vec3(0), _type)); }
    void Push(Goods& goods) override { standing.push_back(&goods); }
    void PushVisual(Goods& goods) override { PushVisual(goods, nullptr); }
    void PushVisual(Goods& goods, std::function<void()> callback) override {
        // Records where the goods were when the flight began, not where they end up.
        arrivals.push_back(goods.GetTransform().Position());
        flying.push_back({&goods, std::move(callback)});
        if (!holdFlights) Land();
    }
    Goods* Pop() override {
        if (standing.empty()) return nullptr;
        Goods* g = standing.back();
        standing.pop_back();
        return g;
    }
    void ResetStack() override { standing.clear(); }
    void Land() {
        // The list is taken out first, so a callback may start new flights without disturbing this
        // loop.
        auto now = std::move(flying);
        for (auto& [g, cb] : now) {
            standing.push_back(g);
            if (cb) cb();
        }
    }

    bool holdFlights = false;
    std::vector<Goods*> standing;
    std::vector<std::pair<Goods*, std::function<void()>>> flying;
    std::vector<glm::vec3> arrivals;

private:
    EGoods _type;
    FakeGoodsSpawner& _spawner;
};

}  // namespace game::testing

#pragma once
// The hay on the trolley: landed pieces stand on its bed in layers of 3 x 2 (later ones go back
// to the pool as the count alone), pieces added at once are counted; emptied at the end of a run.

#include "world/hay/IHayStackFacade.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Callback.h"

#include <functional>
#include <vector>

namespace game {

class TrolleyHayStack final : public engine::Component, public IHayStackFacade {
public:
    // `release` gives a piece back to the island's hay pool.
    void SetRelease(std::function<void(Hay&)> release) { _release = std::move(release); }

    glm::vec3 HayUnloadPos() const override;
    glm::vec3 HayStackTopPosition() const override;
    int Total() const override { return _total; }
    void Push(Hay& hay, engine::tween::Callback<void()> done) override;
    Hay* Pop(EGrass& type) override;
    void AddCollected(int delta) override { _total += delta; }
    void SilentPush(Hay& hay) override;
    void AddSkipedHay(EGrass) override { ++_total; }
    void ResetHayStack() override;
    void SetFullState(bool) override {}
    void SetInfiniteState(bool) override {}

    static constexpr int kShown = 12;

private:
    glm::vec3 Slot(int index) const;

    int _total = 0;
    std::vector<engine::Ref<Hay>> _pieces;
    std::function<void(Hay&)> _release;
};

}  // namespace game

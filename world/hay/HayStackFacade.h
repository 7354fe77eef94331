#pragma once
// A carried hay stack's face on its vehicle: forwards to the controller, and the full and
// endless-trunk states to the current view.

#include "engine/tween/Callback.h"
#include "world/hay/IHayStackFacade.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IHayStackController;
class IHayStacks;

class HayStackFacade final : public IHayStackFacade {
public:
    HayStackFacade(std::shared_ptr<IHayStackController> controller, std::shared_ptr<IHayStacks> stacks);
    explicit HayStackFacade(engine::di::Resolver& resolver);

    glm::vec3 HayUnloadPos() const override;
    glm::vec3 HayStackTopPosition() const override;
    int Total() const override;
    void Push(Hay& hay, engine::tween::Callback<void()> done) override;
    Hay* Pop(EGrass& type) override;
    void AddCollected(int delta) override;
    void SilentPush(Hay& hay) override;
    void AddSkipedHay(EGrass type) override;
    void ResetHayStack() override;
    void SetFullState(bool full) override;
    void SetInfiniteState(bool infinite) override;

private:
    std::shared_ptr<IHayStackController> _hayStackController;
    std::shared_ptr<IHayStacks> _hayStacks;
};

}  // namespace game

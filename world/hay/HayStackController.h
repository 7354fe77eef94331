#pragma once
// The counting half of a carried hay stack: `_collected` landed hay with one type entry each,
// `_reserved` hay in flight (Total = both), and the refreshes of the current view. Follows the
// view set, so an avatar switch shows the same stack on the new view.

#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/tween/Callback.h"
#include "world/hay/IHayStackController.h"

#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class IHayStacks;
class IHayStackView;

class HayStackController final : public IHayStackController,
                                 public engine::di::IInitializable,
                                 public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IHayStackController, engine::di::IInitializable, engine::rx::IDisposable>;

    explicit HayStackController(engine::di::Resolver& resolver);
    explicit HayStackController(std::shared_ptr<IHayStacks> hayStacks);
    ~HayStackController() override;

    void Initialize() override;
    void Dispose() override;

    glm::vec3 HayUnloadPos() const override;
    glm::vec3 HayStackTopPosition() const override;
    int Total() const override { return _collected + _reserved; }
    void Push(Hay& hay, engine::tween::Callback<void()> done) override;
    void Push(Hay& hay) override;
    void Push(EGrass type) override;
    Hay* Pop(EGrass& type) override;
    void AddCollected(int delta) override;
    void ResetHayStack() override;

    const std::vector<EGrass>& HayTypes() const { return _hayTypes; }
    int Collected() const { return _collected; }
    int Reserved() const { return _reserved; }

private:
    void UpdateHayStackCube(bool redraw);

    std::shared_ptr<IHayStacks> _hayStacks;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    std::vector<EGrass> _hayTypes;
    int _collected = 0;
    int _reserved = 0;
    // Landings of pieces still flying when the stack is disposed count nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace game

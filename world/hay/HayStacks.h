#pragma once
// The view set of one vehicle's hay stack: starts with the first active view, and switches to
// whichever view announces itself enabled.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"
#include "world/hay/IHayStacks.h"

#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class HayStacks final : public IHayStacks, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IHayStacks, engine::di::IInitializable, engine::rx::IDisposable>;

    explicit HayStacks(engine::di::Resolver& resolver);
    explicit HayStacks(std::vector<std::shared_ptr<IHayStackView>> views);
    ~HayStacks() override;

    // Throws std::logic_error when no view is active (a scene setup error).
    void Initialize() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    IHayStackView* View() const override { return _view; }
    engine::rx::Observable<IHayStackView*> OnViewEnabled() const override { return _onViewEnabled; }

private:
    std::vector<std::shared_ptr<IHayStackView>> _views;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    IHayStackView* _view = nullptr;
    engine::rx::Subject<IHayStackView*> _onViewEnabled;
};

}  // namespace game

#include "world/hay/HayStacks.h"

#include "engine/di/Resolver.h"
#include "world/hay/IHayStackView.h"

namespace game {

HayStacks::HayStacks(engine::di::Resolver& resolver) : HayStacks(resolver.ResolveAll<IHayStackView>()) {}

HayStacks::HayStacks(std::vector<std::shared_ptr<IHayStackView>> views) : _views(std::move(views)) {}

HayStacks::~HayStacks() {
    Dispose();
}

void HayStacks::Initialize() {
    for (auto& v : _views)
        if (v->IsActive()) {
            _view = v.get();
            break;
        }
    // None yet while the vehicle's scene is still waking: the first view enabled becomes View.
    for (auto& v : _views)
        v->OnEnabled()
            .Subscribe([this](IHayStackView* enabled) {
                _view = enabled;
                _onViewEnabled.OnNext(enabled);
            })
            .AddTo(_lifetimeDisposables);
}

}  // namespace game

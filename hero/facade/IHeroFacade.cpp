#include "hero/facade/IHeroFacade.h"

#include "engine/rx/ReactiveProperty.h"

namespace game {

// Defaults for fakes that never set up a trunk: always-empty, never-struggling values.
const engine::rx::ReadOnlyReactiveProperty<int>& IHeroFacade::Resource() const {
    static const engine::rx::ReactiveProperty<int> none{0};
    return none;
}

const engine::rx::ReadOnlyReactiveProperty<bool>& IHeroFacade::IsStruggle() const {
    static const engine::rx::ReactiveProperty<bool> none{false};
    return none;
}

}  // namespace game

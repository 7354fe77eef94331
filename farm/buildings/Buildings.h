#pragma once
// The building whose zone the hero entered last and has not left (None otherwise, and again
// after every island travel). The navigator maps it to a screen; farm parts read where the hero is.

#include "core/config/EBuilding.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IGcLevel;

class Buildings final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    explicit Buildings(engine::di::Resolver& resolver);
    explicit Buildings(std::shared_ptr<IGcLevel> level);

    engine::rx::ReactiveProperty<EBuilding> Active{EBuilding::None};

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<IGcLevel> _gcLevel;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game

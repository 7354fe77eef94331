#pragma once
// The views of one vehicle's hay stack and which of them shows it now.

#include "engine/rx/Observable.h"

namespace game {

class IHayStackView;

class IHayStacks {
public:
    virtual ~IHayStacks() = default;
    virtual IHayStackView* View() const = 0;
    virtual engine::rx::Observable<IHayStackView*> OnViewEnabled() const = 0;
};

}  // namespace game

#pragma once
// One tile of the world map as its controller draws it.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class IMapIslandView {
public:
    virtual ~IMapIslandView() = default;
    // Every press of the tile's travel button.
    virtual engine::rx::Observable<engine::rx::Unit> OnTravel() const = 0;
    // The rect the map scrolls to; null when the tile is not drawn.
    virtual engine::ui::RectTransform* Ancor() const = 0;
    virtual void SetIslandNumber(int number) = 0;
    virtual void SetActive_UnlockedImage(bool on) = 0;
    virtual void SetActive_LockedImage(bool on) = 0;
    virtual void SetActive_Stars(bool on) = 0;
    virtual void SetActive_YouAreHere(bool on) = 0;
    virtual void SetStars(int count) = 0;
};

}  // namespace game

#pragma once
// Removes hay entities from the entity world (every island load starts without them).

namespace game {

class IEntitiesDestroyer {
public:
    virtual ~IEntitiesDestroyer() = default;
    // Every entity with a HayComponent; template entities survive.
    virtual void DestroyAllHays() = 0;
};

}  // namespace game

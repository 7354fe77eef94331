#pragma once
// What the hay systems ask of whoever gathers hay (the hero): where it stands, how far it
// reaches, how much it carries already, and taking a picked-up piece in.

namespace engine {
class Transform;
}

namespace game {

class Hay;

class IHayCollector {
public:
    virtual ~IHayCollector() = default;

    // The collector's root transform.
    virtual engine::Transform& Transform() const = 0;
    // Hay carried plus hay on its way.
    virtual int Total() const = 0;
    // Takes a picked-up piece (already collected) and flies it in.
    virtual void LoadHay(Hay& hay) = 0;
    // While set, every pick-up ban is lifted.
    virtual bool ForceCollectState() const = 0;
    virtual float HayTriggerRadius() const = 0;
};

}  // namespace game

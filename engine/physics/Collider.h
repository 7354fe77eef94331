#pragma once
// Base of the shapes that take part in physics. A collider on an object with a Rigidbody is part
// of that body (unless it is a trigger); any other collider is a static obstacle that follows its
// transform. Triggers never push anything: they report overlaps as enter, stay (every fixed step)
// and exit, to both colliders of the pair, while either of them has a trigger listener (an overlap
// nobody hears is not worked out, so a listener that arrives during one hears an enter first).
// Collisions of solid shapes report enter and exit.

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // Setup. Changes apply from the next fixed step.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    const glm::vec3& Center() const { return _center; }  // local offset of the shape
    void SetCenter(const glm::vec3& center);

    // The layers (bit n = layer n) whose colliders this one hears trigger events from; all by
    // default. An overlap with a collider on another layer raises nothing here, and is not worked
    // out at all unless the other side hears this one (a zone that only asks after the hero).
    uint32_t TriggerLayers() const { return _triggerLayers; }
    void SetTriggerLayers(uint32_t layers) { _triggerLayers = layers; }
    // Whether this collider hears trigger events from a collider on `layer`.
    bool HearsTriggersFrom(int layer) const {
        return _triggerLayers == kAllLayers || (layer >= 0 && layer < 32 && (_triggerLayers >> layer & 1u));
    }
    static constexpr uint32_t kAllLayers = ~0u;

    // The body this collider belongs to, if any (a Rigidbody on the same object).
    Rigidbody* AttachedRigidbody() const;

    // Events, raised in frame stage 2 after each physics step. The argument is the other collider.
    rx::Subject<Collider*> OnTriggerEnter;
    rx::Subject<Collider*> OnTriggerStay;
    rx::Subject<Collider*> OnTriggerExit;
    rx::Subject<Collider*> OnCollisionEnter;
    rx::Subject<Collider*> OnCollisionExit;

    // For the physics world: the shape at the object's current world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const = 0;
    // Bumped by every setup change, so the world knows to rebuild.
    unsigned Revision() const { return _revision; }

protected:
    void Changed();
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    uint32_t _triggerLayers = kAllLayers;
    unsigned _revision = 0;
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine

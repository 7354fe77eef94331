#pragma once
// A weak handle to one of the current island's objects, seen through one of its interfaces: it
// reads null once the object is destroyed with its island (scene components), or once its last
// owner let it go (plain services), so the platform scene never holds an island alive.

#include "engine/core/Ref.h"
#include "engine/core/RefTarget.h"

#include <memory>

namespace game {

template <typename I>
class IslandRef {
public:
    IslandRef() = default;
    explicit IslandRef(const std::shared_ptr<I>& object) { Reset(object); }

    void Reset(const std::shared_ptr<I>& object) {
        _ptr = object.get();
        _target = nullptr;
        _weak.reset();
        _isTarget = false;
        if (!_ptr) return;
        if (auto* target = dynamic_cast<engine::RefTarget*>(_ptr)) {
            _target = engine::Ref<engine::RefTarget>(target);
            _isTarget = true;
        } else {
            _weak = object;
        }
    }
    // For a type only declared here: the caller names the object that owns its lifetime.
    void Reset(I* object, engine::Ref<engine::RefTarget> owner) {
        _ptr = object;
        _weak.reset();
        _target = std::move(owner);
        _isTarget = true;
    }
    void Clear() { Reset(std::shared_ptr<I>()); }

    I* Get() const {
        if (!_ptr) return nullptr;
        if (_isTarget) return _target.IsAlive() ? _ptr : nullptr;
        return _weak.expired() ? nullptr : _ptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* _ptr = nullptr;
    engine::Ref<engine::RefTarget> _target;
    std::weak_ptr<I> _weak;
    bool _isTarget = false;
};

}  // namespace game

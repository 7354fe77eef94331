#pragma once
// Owns a function plugged into the Application (a stage hook, a quit handler) or into the UI
// layer (a draw callback): the function stays plugged in while the handle lives. Destroying the
// handle, assigning another over it or Remove() unplugs it; all three are safe during a frame
// (it never runs again, even later in the same stage) and after the Application is gone.
// Move-only; an owner simply holds it as a member.

#include <functional>
#include <utility>

namespace engine {

class [[nodiscard]] HookHandle {
public:
    HookHandle() = default;
    explicit HookHandle(std::function<void()> remover) : _remover(std::move(remover)) {}
    ~HookHandle() { Remove(); }

    HookHandle(HookHandle&& other) noexcept : _remover(std::exchange(other._remover, nullptr)) {}
    // Unplugs what this handle held before taking over the other one.
    HookHandle& operator=(HookHandle&& other) noexcept {
        if (this != &other) {
            Remove();
            _remover = std::exchange(other._remover, nullptr);
        }
        return *this;
    }
    HookHandle(const HookHandle&) = delete;
    HookHandle& operator=(const HookHandle&) = delete;

    // Idempotent; the handle is empty afterwards.
    void Remove() {
        if (!_remover) return;
        // Emptied before it runs, so a Remove() reached from inside the remover does nothing.
        auto remover = std::exchange(_remover, nullptr);
        remover();
    }
    bool IsAttached() const { return static_cast<bool>(_remover); }

private:
    std::function<void()> _remover;
};

}  // namespace engine

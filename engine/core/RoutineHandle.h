#pragma once
// Stop handle of a started routine. Copyable; a default one (or one whose routine ended) does
// nothing. Stopping destroys the routine's frame without resuming it.

#include <cstdint>
#include <memory>

namespace engine {

class RoutineRunner;

class RoutineHandle {
public:
    RoutineHandle() = default;

    void Stop() const;
    bool IsRunning() const;
    uint64_t Id() const { return _id; }

private:
    friend class RoutineRunner;
    struct Link {
        RoutineRunner* runner = nullptr;  // cleared when the runner goes
    };
    RoutineHandle(std::shared_ptr<Link> link, uint64_t id) : _link(std::move(link)), _id(id) {}

    std::shared_ptr<Link> _link;
    uint64_t _id = 0;
};

}  // namespace engine

#pragma once
// The payload of streams that carry no value (a command without argument, a timer tick).

namespace engine::rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine::rx

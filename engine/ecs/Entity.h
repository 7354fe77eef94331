#pragma once
// A handle to an entity of an ecs::World: a slot index plus the version the slot had when the
// entity was made. A destroyed entity's slot is reused with a higher version, so an old handle
// kept anywhere (a spatial hash, a command) never resolves to the new occupant.

#include <cstdint>
#include <functional>

namespace engine::ecs {

struct Entity {
    std::uint32_t Index = 0;
    std::uint32_t Version = 0;  // 0 is never a live version: Entity{} is the null entity

    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return Version == 0; }
    friend constexpr bool operator==(const Entity&, const Entity&) = default;
};

}  // namespace engine::ecs

template <>
struct std::hash<engine::ecs::Entity> {
    std::size_t operator()(const engine::ecs::Entity& e) const noexcept {
        return (static_cast<std::size_t>(e.Version) << 32) ^ e.Index;
    }
};

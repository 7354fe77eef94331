#pragma once
// Dense small ids for component types, handed out on first use; a World indexes its storages by
// them. Components are plain value records (copyable, default-constructible).

#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine::ecs {

using ComponentTypeId = std::size_t;

namespace detail {
inline std::atomic<ComponentTypeId>& NextComponentTypeId() {
    static std::atomic<ComponentTypeId> next{0};
    return next;
}
}  // namespace detail

template <typename T>
ComponentTypeId TypeIdOf() {
    static_assert(std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>,
                  "ECS components are plain value records");
    static const ComponentTypeId id = detail::NextComponentTypeId()++;
    return id;
}

// Marks a template entity: queries never match it, Instantiate copies everything but this tag.
struct Prefab {};

}  // namespace engine::ecs

#pragma once
// Stable short names and served interfaces of the types the SDK's locator binds. C++ has no
// reflection, so every bound type declares, once, the name its log lines use (never a mangled
// typeid name) and the interfaces a record of it can be resolved as.
//
//   QUORLANE_TYPE(sdk::Logger, sdk::ILogger)   // at global scope, after the class
//   TypeName<sdk::Logger>() == "Logger"

#include <string_view>
#include <type_traits>

namespace sdk {

template <typename... I>
struct Interfaces {};

// Specialised for every bound type through QUORLANE_TYPE. Left undefined on purpose.
template <typename T>
struct TypeInfo;

namespace detail {
// "sdk::Logger" -> "Logger"; template arguments are not expected here.
constexpr std::string_view ShortName(std::string_view qualified) {
    const auto pos = qualified.rfind("::");
    return pos == std::string_view::npos ? qualified : qualified.substr(pos + 2);
}

template <typename T, typename List>
struct ServesAll;
template <typename T, typename... I>
struct ServesAll<T, Interfaces<I...>> {
    static constexpr bool value = (std::is_base_of_v<I, T> && ...);
};
}  // namespace detail

template <typename T>
concept Named = requires {
    TypeInfo<T>::Name;
};

template <Named T>
constexpr std::string_view TypeName() {
    return TypeInfo<T>::Name;
}

}  // namespace sdk

#define QUORLANE_TYPE(T, ...)                                                                           \
    template <>                                                                                         \
    struct sdk::TypeInfo<T> {                                                                           \
        static constexpr std::string_view Name = sdk::detail::ShortName(#T);                            \
        using Serves = sdk::Interfaces<__VA_ARGS__>;                                                    \
        static_assert(sdk::detail::ServesAll<T, Serves>::value, #T " must derive from what it serves"); \
    }

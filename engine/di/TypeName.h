#pragma once
// Readable type names for the container's error messages ("HeroController", not a mangled typeid).
// The default is the type's own name without namespaces; DI_TYPE_NAME(T, "Name") overrides it
// (declare it at global scope, after T).

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine::di {

template <typename T>
struct TypeNameOverride {
    static constexpr std::string_view value{};
};

namespace detail {

template <typename T>
constexpr std::string_view PrettyName() {
    return __PRETTY_FUNCTION__;
}

// Cuts "... [with T = game::Foo<int>; ...]" down to "Foo<int>".
std::string ShortTypeName(std::string_view pretty);

}  // namespace detail

template <typename T>
const std::string& TypeName() {
    static const std::string name = TypeNameOverride<T>::value.empty() ? detail::ShortTypeName(detail::PrettyName<T>())
                                                                       : std::string(TypeNameOverride<T>::value);
    return name;
}

// The short name of a run-time type (an object's dynamic class), namespaces dropped.
std::string TypeNameOf(const std::type_info& type);

}  // namespace engine::di

#define DI_TYPE_NAME(T, NAME)                          \
    template <>                                        \
    struct engine::di::TypeNameOverride<T> {           \
        static constexpr std::string_view value{NAME}; \
    }

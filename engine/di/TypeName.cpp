#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine::di::detail {

std::string ShortTypeName(std::string_view pretty) {
    std::string_view name = pretty;
    if (auto start = name.find("T = "); start != std::string_view::npos) {
        name.remove_prefix(start + 4);
        // The argument ends at the first ';' or ']' outside template brackets.
        int depth = 0;
        std::size_t end = 0;
        for (; end < name.size(); ++end) {
            char ch = name[end];
            if (ch == '<') ++depth;
            if (ch == '>') --depth;
            if (depth == 0 && (ch == ';' || ch == ']')) break;
        }
        name = name.substr(0, end);
    }
    // Drop the namespaces of the outermost name (they are lower case here), keep the classes a
    // nested one sits in ("Hay::Pool") and template arguments as written.
    int depth = 0;
    std::size_t cut = 0;
    std::size_t part = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        char ch = name[i];
        if (ch == '<') ++depth;
        if (ch == '>') --depth;
        if (depth == 0 && ch == ':' && name[i + 1] == ':') {
            const char first = name[part];
            if ((first >= 'a' && first <= 'z') || first == '(' || first == '{') cut = i + 2;
            part = i + 2;
            ++i;
        }
    }
    return std::string(name.substr(cut));
}

}  // namespace engine::di::detail

namespace engine::di {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return detail::ShortTypeName(status == 0 && demangled ? demangled.get() : type.name());
}

}  // namespace engine::di

#include "engine/di/TypeName.h"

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
    // Drop the namespaces of the outermost name, keep template arguments as written.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        char ch = name[i];
        if (ch == '<') ++depth;
        if (ch == '>') --depth;
        if (depth == 0 && ch == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return std::string(name.substr(cut));
}

}  // namespace engine::di::detail

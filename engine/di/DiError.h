#pragma once
// A wiring fault: nothing bound, two bindings where one was expected, a missing component in the
// hierarchy, a dependency cycle. The message names the types and the context.

#include <stdexcept>
#include <string>

namespace engine::di {

class DiError : public std::runtime_error {
public:
    explicit DiError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::di

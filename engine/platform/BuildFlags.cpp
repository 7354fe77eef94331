/*
 * Answers whether this is a development build from a compile-time macro, unless a process-wide
 * override is set; an empty optional means there is none.
 */
#include "engine/platform/BuildFlags.h"

#include <optional>

#ifndef MOWLAND_DEVELOPMENT_BUILD
// A build that does not define the macro counts as release.
#define MOWLAND_DEVELOPMENT_BUILD 0
#endif

namespace engine {

namespace {
std::optional<bool>& Override() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

bool BuildFlags::BuiltAsDevelopment() {
    return MOWLAND_DEVELOPMENT_BUILD != 0;
}

bool BuildFlags::IsDevelopmentBuild() {
    return Override().value_or(BuiltAsDevelopment());
}

void BuildFlags::OverrideDevelopmentBuild(bool value) {
    Override() = value;
}

void BuildFlags::ClearOverride() {
    Override().reset();
}

}  // namespace engine

#pragma once
// What kind of build this is. A development build (the debug configuration) may show the
// developer tools; a release build never does. Tests may pretend either way.

namespace engine {

class BuildFlags {
public:
    static bool IsDevelopmentBuild();
    // Tests: overrides the answer until reset with ClearOverride.
    static void OverrideDevelopmentBuild(bool value);
    static void ClearOverride();
    // What the build itself says, without overrides.
    static bool BuiltAsDevelopment();
};

}  // namespace engine

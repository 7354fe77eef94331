#pragma once
// The repository's root, for tests that read files kept beside them. Taken from the assets
// folder CTest names (MOWLAND_ASSETS), never from __FILE__: the compiler cache rewrites source
// paths relative to the build folder.
#include <cstdlib>
#include <filesystem>

namespace mowland::testing {

inline std::filesystem::path SourceTree() {
    if (const char* assets = std::getenv("MOWLAND_ASSETS"); assets && *assets)
        return std::filesystem::path(assets).parent_path();
    // Run by hand from build/<preset>.
    return (std::filesystem::current_path() / ".." / "..").lexically_normal();
}

}  // namespace mowland::testing

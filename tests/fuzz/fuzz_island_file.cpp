// The island file reader: any text under islands/ either loads into an island whose map can be
// built, or is refused with the file named.

#include "engine/serial/Assets.h"
#include "engine/serial/RecordErrors.h"
#include "world/gen/IslandData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / ("mowland_fuzz_island_" + std::to_string(getpid()));
        fs::create_directories(r / "islands");
        std::atexit([] { fs::remove_all(Root()); });
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(Root() / "islands" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Assets assets(Root());
    game::IslandData island;
    engine::RecordErrors errors;
    if (!game::LoadIslandData("Fuzz", island, errors, assets)) {
        if (!errors.Contains("Fuzz.json")) std::abort();
        return 0;
    }
    island.BuildIslandMap();
    return 0;
}

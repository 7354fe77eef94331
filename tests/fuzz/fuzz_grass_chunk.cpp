// The grass chunk decoder: any stored text for a chunk among stored ones loads a mask whose
// standing count stays within the island's grass.

#include "tests/world/GrassTestIsland.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    using namespace game;
    using namespace game::testing;
    auto store = std::make_shared<FakeMapSaver>();
    store->SaveChunk({1, 0}, std::vector<std::uint8_t>(4096, 0x5A));
    store->store["GrassChunk__0_0"] = std::string(reinterpret_cast<const char*>(data), size);
    GrassTestIsland island(RectInt(0, 0, 70, 9), 8, store);
    island.Start();
    const int standing = island.saver->InitGrassCount();
    if (standing < 0 || standing > island.saver->TotalGrassCount()) std::abort();
    return 0;
}

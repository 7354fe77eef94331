// The old save file's reader over any bytes: it never crashes, never reads past the input, and
// a profile it accepts survives the builder's repair and a write and read in the same format.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/save/legacy/SavingSystem.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    static const auto scenes = [] {
        auto s = std::make_shared<game::ScenesConfig>();
        for (int i = 1; i <= 8; ++i) s->Islands.push_back("Island" + std::to_string(i));
        return s;
    }();
    static const auto flags = std::make_shared<game::FeatureFlagsConfig>();

    auto read = game::SavingSystem::Deserialize(std::span<const std::uint8_t>(data, size));
    if (!read) return 0;
    auto written = game::SavingSystem::SerializeToBytes(*read);
    if (!written) std::abort();
    auto again = game::SavingSystem::Deserialize(*written);
    if (!again || again->SoftCurrency.Value() != read->SoftCurrency.Value() ||
        again->Levels.size() != read->Levels.size())
        std::abort();
    game::GameProfileBuilder builder(scenes, flags);
    auto repaired =
        builder.SetProduct(read).AddMissing().ResetCurrentIslandProgress().OnAfterDeserialize().GetProfile();
    if (!repaired || !repaired->CurrentLevel()) std::abort();
    return 0;
}

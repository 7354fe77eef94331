// The saved profile loader over a whole store at once: the input is a table of rows, one per
// line, "key<TAB>type<TAB>value" with the type int, float or string. Loading, the profile
// builder's repair and the next save never crash, and what was saved loads again.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/text/text_parse.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Turns the input into stored rows. A line with fewer than two tabs is skipped, and tabs after the
// second belong to the value. A number that does not parse, such as "abc" under int, is stored as
// a string, so the loader also meets keys holding the wrong type.
void Fill(engine::MemoryPrefs& prefs, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Moves on before the line is examined, so the continue below cannot loop on the same
        // line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) continue;
        const std::string key(line.substr(0, t1));
        const std::string_view type = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string_view value = line.substr(t2 + 1);
        int i = 0;
        float f = 0;
        if (type == "int" && engine::TryParseInt(value, i))
            prefs.SetInt(key, i);
        else if (type == "float" && engine::TryParseFloat(value, f))
            prefs.SetFloat(key, f);
        else
            prefs.SetString(key, value);
    }
}

// Loads a profile from the store and repairs it, or builds a new one when loading fails, so both
// paths should end in a usable profile. The configs are static because they do not depend on the
// input.
std::shared_ptr<game::GameProfile> LoadAndRepair(engine::MemoryPrefs& prefs) {
    static const auto scenes = [] {
        auto s = std::make_shared<game::ScenesConfig>();
        for (int i = 1; i <= 8; ++i) s->Islands.push_back("Island" + std::to_string(i));
        return s;
    }();
    static const auto flags = std::make_shared<game::FeatureFlagsConfig>();
    // The shared pointer has an empty owner: it points at the caller's prefs without owning them,
    // so the saver must not outlive them.
    game::PrefsGameSaver saver(
        std::make_shared<game::DevicePrefsSaver>(std::shared_ptr<engine::IPrefs>(std::shared_ptr<void>(), &prefs)));
    std::shared_ptr<game::GameProfile> loaded;
    game::GameProfileBuilder builder(scenes, flags);
    if (saver.Load(loaded) && loaded)
        return builder.SetProduct(loaded).AddMissing().ResetCurrentIslandProgress().OnAfterDeserialize().GetProfile();
    return builder.NewProduct().AddMissing().GetProfile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    engine::MemoryPrefs prefs;
    Fill(prefs, std::string_view(reinterpret_cast<const char*>(data), size));
    auto profile = LoadAndRepair(prefs);
    // Whatever the rows held, the profile must have a level number of at least 1 and a current
    // level.
    if (!profile || profile->LevelNumber.Value() < 1 || !profile->CurrentLevel()) std::abort();
    game::PrefsGameSaver(
        std::make_shared<game::DevicePrefsSaver>(std::shared_ptr<engine::IPrefs>(std::shared_ptr<void>(), &prefs)))
        .Save(*profile);
    // Reads back from the same store, where rows of the input that the save did not overwrite are
    // still present. The soft currency has to survive the round trip unchanged.
    auto again = LoadAndRepair(prefs);
    if (again->SoftCurrency.Value() != profile->SoftCurrency.Value()) std::abort();
    return 0;
}

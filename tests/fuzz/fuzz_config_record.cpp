// The configuration reader: any JSON text read as each of the records either reads or lists its
// errors; never a crash.

#include "core/config/RootConfig.h"
#include "core/config/config_fields.h"
#include "engine/serial/Json.h"
#include "engine/serial/RecordReader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

template <typename T>
void Read(const nlohmann::json& json) {
    T record;
    engine::RecordErrors errors;
    engine::ReadRecord(json, record, "fuzz.json", errors);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(text, json, error)) return 0;
    // Every record over the same text: the shipped files seed each of them.
    Read<game::HeroConfig>(json);
    Read<game::HayConfig>(json);
    Read<game::GrassConfig>(json);
    Read<game::UnloadBuildingConfig>(json);
    Read<game::FarmConfig>(json);
    Read<game::ScenesConfig>(json);
    Read<game::UpgradesConfig>(json);
    Read<game::BoostsConfig>(json);
    Read<game::GrassTypesConfig>(json);
    Read<game::TrolleyConfig>(json);
    Read<game::SkinsConfig>(json);
    Read<game::TimingsConfig>(json);
    Read<game::GenerationConfig>(json);
    return 0;
}

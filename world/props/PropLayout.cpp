/*
 * Reads prop placements from JSON into lists keyed by island. Load fetches the asset and passes
 * its text to Parse, which walks the islands and has ReadProp check each entry. Faults are logged
 * at the level where they occur, so a bad entry costs one prop and a bad island costs that island.
 */
#include "world/props/PropLayout.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace game {

namespace {

// The match is exact, case included; an unknown name gives nullopt, which ReadProp reports.
std::optional<EPropKind> KindNamed(const std::string& name) {
    if (name == "Fence") return EPropKind::Fence;
    if (name == "Crate") return EPropKind::Crate;
    if (name == "FlowerBed") return EPropKind::FlowerBed;
    if (name == "Bush") return EPropKind::Bush;
    return std::nullopt;
}

// On false, why holds the reason and out may be half filled, so the caller must drop it. The comma
// form assigns why and then yields false.
bool ReadProp(const nlohmann::json& j, PropPlacement& out, std::string& why) {
    if (!j.is_object()) return why = "is not an object", false;
    if (!j.contains("Kind") || !j["Kind"].is_string()) return why = "Kind must be a name", false;
    auto kind = KindNamed(j["Kind"].get<std::string>());
    if (!kind) return why = "Kind must be Fence, Crate, FlowerBed or Bush", false;
    out.Kind = *kind;
    if (!j.contains("Position") || !engine::FromJson(j["Position"], out.Position) || !std::isfinite(out.Position.x) ||
        !std::isfinite(out.Position.y) || !std::isfinite(out.Position.z))
        return why = "Position must be [x, y, z]", false;
    // Turn is optional; without it the placement keeps its default of 0.
    if (j.contains("Turn")) {
        if (!j["Turn"].is_number() || !std::isfinite(j["Turn"].get<double>()))
            return why = "Turn must be degrees", false;
        out.Turn = j["Turn"].get<float>();
    }
    return true;
}

}  // namespace

PropLayout PropLayout::Load(const std::string& name) {
    nlohmann::json json;
    std::string error;
    if (!engine::Assets::Shared().LoadJson("scenes", name, json, error)) {
        engine::Log::Error("The props layout did not load: {}", error);
        return {};
    }
    // Going back through text lets Parse do the checking for both entry points; the path is used
    // just to label log lines.
    return Parse(json.dump(), "scenes/" + name + ".json");
}

PropLayout PropLayout::Parse(const std::string& text, const std::string& file) {
    PropLayout layout;
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJson(text, j, error) || !j.is_object() || !j.contains("Islands") || !j["Islands"].is_object()) {
        engine::Log::Error("{}: not a JSON object with Islands ({})", file, error);
        return layout;
    }
    for (const auto& [island, props] : j["Islands"].items()) {
        if (!props.is_array()) {
            engine::Log::Error("{}: Islands.{} must be a list of props", file, island);
            continue;
        }
        // Creates the island's list even if no entry in it reads.
        auto& out = layout.Islands[island];
        for (size_t i = 0; i < props.size(); ++i) {
            PropPlacement prop;
            std::string why;
            if (ReadProp(props[i], prop, why))
                out.push_back(prop);
            else
                engine::Log::Error("{}: Islands.{}[{}] {}", file, island, i, why);
        }
    }
    return layout;
}

}  // namespace game

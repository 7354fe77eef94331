/*
 * Turns the farm's JSON description into a FarmLayout, checking as it goes. Load fetches the asset
 * and hands its text to Parse, so both entry points follow the same checks. Parse reads the three
 * top-level boxes, then each building in turn, with the helpers logging the field that failed. A
 * building is added only after all its required parts have been read, so one bad record does not
 * stop those after it.
 */
#include "farm/layout/FarmLayout.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"
#include "engine/text/EnumNames.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace game {

namespace {

bool ReadBox(const nlohmann::json& j, const std::string& file, const std::string& field, FarmLayout::Box& out,
             bool needsColour) {
    if (!j.is_object()) {
        engine::Log::Error("{}: {} is not an object", file, field);
        return false;
    }
    // Unknown keys are refused, so a misspelling such as "Colour" is reported instead of quietly
    // leaving the default colour in place.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "Center" && it.key() != "Size" && it.key() != "Color") {
            engine::Log::Error("{}: {}.{} is not a known field", file, field, it.key());
            return false;
        }
    if (!j.contains("Center") || !engine::FromJson(j["Center"], out.Center)) {
        engine::Log::Error("{}: {}.Center must be [x, y, z]", file, field);
        return false;
    }
    if (!j.contains("Size") || !engine::FromJson(j["Size"], out.Size)) {
        engine::Log::Error("{}: {}.Size must be [x, y, z]", file, field);
        return false;
    }
    // A colour that is present must read, whether needed or not; an absent one is an error only
    // when `needsColour` is set, otherwise the default white stays.
    if (j.contains("Color") ? !engine::FromJson(j["Color"], out.Color) : needsColour) {
        engine::Log::Error("{}: {}.Color must be [r, g, b, a]", file, field);
        return false;
    }
    return true;
}

bool ReadPoint(const nlohmann::json& j, const char* key, const std::string& file, const std::string& field,
               glm::vec3& out) {
    if (j.contains(key) && engine::FromJson(j[key], out)) return true;
    engine::Log::Error("{}: {}.{} must be [x, y, z]", file, field, key);
    return false;
}

// An animal building's pen; false (logged) when a part is missing or it names no animals.
bool ReadAnimalPen(const nlohmann::json& b, const std::string& file, const std::string& field, EBuilding type,
                   FarmLayout::AnimalPen& out) {
    const std::string pen = field + ".Farm";
    if (!b.contains("Farm") || !b["Farm"].is_object()) {
        engine::Log::Error("{}: {} ({}) is an animal building without animals: it needs Farm with FeedPoints", file,
                           field, engine::EnumName(type));
        return false;
    }
    const nlohmann::json& f = b["Farm"];
    // Pairs each key with the box it fills, so all four share one check; the first that is missing
    // or malformed ends the read.
    const std::pair<const char*, FarmLayout::Box*> boxes[] = {
        {"LoadZone", &out.LoadZone}, {"UnloadZone", &out.UnloadZone}, {"Pen", &out.Pen}, {"Trough", &out.Trough}};
    for (const auto& [key, box] : boxes) {
        if (!f.contains(key)) {
            engine::Log::Error("{}: {}.{} is missing", file, pen, key);
            return false;
        }
        if (!ReadBox(f[key], file, pen + "." + key, *box, false)) return false;
    }
    if (!ReadPoint(f, "CrudePileMin", file, pen, out.CrudePileMin) ||
        !ReadPoint(f, "CrudePileMax", file, pen, out.CrudePileMax) ||
        !ReadPoint(f, "ProductPile", file, pen, out.ProductPile))
        return false;
    // An empty list fails too, since the list's length stands for the number of animals.
    if (!f.contains("FeedPoints") || !f["FeedPoints"].is_array() || f["FeedPoints"].empty()) {
        engine::Log::Error(
            "{}: {} ({}) is an animal building without animals: {}.FeedPoints must list one point "
            "per animal",
            file, field, engine::EnumName(type), pen);
        return false;
    }
    for (const auto& point : f["FeedPoints"]) {
        glm::vec3 p(0.0f);
        if (!engine::FromJson(point, p)) {
            // Earlier points were all stored, so the list's size is the index of the failing one,
            // provided `out` came in empty: a bad third point is reported as FeedPoints[2].
            engine::Log::Error("{}: {}.FeedPoints[{}] must be [x, y, z]", file, pen, out.FeedPoints.size());
            return false;
        }
        out.FeedPoints.push_back(p);
    }
    return true;
}

std::optional<EBuilding> BuildingType(const std::string& name) {
    // Names must match exactly, case included.
    for (const auto& entry : engine::EnumNames<EBuilding>::Entries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

}  // namespace

FarmLayout FarmLayout::Load(const std::string& name) {
    nlohmann::json json;
    std::string error;
    if (!engine::Assets::Shared().LoadJson("scenes", name, json, error)) {
        engine::Log::Error("The farm layout did not load: {}", error);
        return {};
    }
    return Parse(json.dump(), "scenes/" + name + ".json");
}

FarmLayout FarmLayout::Parse(const std::string& text, const std::string& file) {
    FarmLayout layout;
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJson(text, j, error) || !j.is_object()) {
        engine::Log::Error("{}: not a JSON object ({})", file, error);
        return layout;
    }
    // The three boxes are optional, and a failed one does not stop the read; the ground and the
    // bridge must bring a colour, the zone need not.
    if (j.contains("Ground")) ReadBox(j["Ground"], file, "Ground", layout.Ground, true);
    if (j.contains("Bridge")) ReadBox(j["Bridge"], file, "Bridge", layout.Bridge, true);
    if (j.contains("BuildingsZone")) ReadBox(j["BuildingsZone"], file, "BuildingsZone", layout.BuildingsZone, false);
    if (!j.contains("Buildings") || !j["Buildings"].is_array()) {
        engine::Log::Error("{}: Buildings must be a list", file);
        return layout;
    }
    int index = 0;
    for (const auto& b : j["Buildings"]) {
        // The index advances for skipped records too, so messages point to the place in the file:
        // a bad first entry leaves the second as Buildings[1].
        const std::string field = "Buildings[" + std::to_string(index++) + "]";
        // A fresh record per entry keeps the feed points of a previous building from leaking in,
        // and ReadAnimalPen counts on the empty list.
        Building building;
        if (!b.is_object() || !b.contains("Type") || !b["Type"].is_string()) {
            engine::Log::Error("{}: {}.Type must name a building", file, field);
            continue;
        }
        auto type = BuildingType(b["Type"].get<std::string>());
        // A name that resolves to None is refused as well, as None marks the unset type.
        if (!type || *type == EBuilding::None) {
            engine::Log::Error("{}: {}.Type '{}' is not a building", file, field, b["Type"].get<std::string>());
            continue;
        }
        building.Type = *type;
        if (!b.contains("Position") || !engine::FromJson(b["Position"], building.Position)) {
            engine::Log::Error("{}: {}.Position must be [x, y, z]", file, field);
            continue;
        }
        if (b.contains("Yaw")) {
            if (!b["Yaw"].is_number()) {
                engine::Log::Error("{}: {}.Yaw must be a number", file, field);
                continue;
            }
            building.Yaw = b["Yaw"].get<float>();
        }
        if (b.contains("Color") && !engine::FromJson(b["Color"], building.Color)) {
            engine::Log::Error("{}: {}.Color must be [r, g, b, a]", file, field);
            continue;
        }
        if (!b.contains("Zone") || !ReadBox(b["Zone"], file, field + ".Zone", building.Zone, false)) continue;
        // Farm is read for animal buildings only; on others the key is ignored, without a message.
        if (IsAnimalBuilding(building.Type) && !ReadAnimalPen(b, file, field, building.Type, building.Farm)) continue;
        layout.Buildings.push_back(building);
    }
    return layout;
}

}  // namespace game

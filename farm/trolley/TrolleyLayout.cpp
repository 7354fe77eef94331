/*
 * Turns the trolley scene JSON into a TrolleyLayout, checking entries as it reads. Load fetches
 * the asset and passes its text to Parse, which reads the shared Values and then each station
 * through ReadStation and ReadPoints. Failures stay local: a bad station is logged and skipped,
 * bad Values go back to their defaults, and an unusable document gives an empty layout.
 */
#include "farm/trolley/TrolleyLayout.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Needs two points, the least that make a track. Points are appended as they are read, so after a
// false result the list may be partly filled and the caller must drop it.
bool ReadPoints(const nlohmann::json& j, std::vector<glm::vec3>& out) {
    if (!j.is_array() || j.size() < 2) return false;
    for (const auto& p : j) {
        glm::vec3 v{0.0f};
        if (!engine::FromJson(p, v)) return false;
        out.push_back(v);
    }
    return true;
}

bool ReadStation(const nlohmann::json& j, const std::string& file, const std::string& field,
                 TrolleyLayout::Station& s) {
    auto fail = [&](const char* what) {
        engine::Log::Error("{}: {}.{}", file, field, what);
        return false;
    };
    if (!j.is_object()) return fail("is not an object");
    // The key is tested before indexing because nlohmann's const operator[] requires the key to
    // exist.
    if (!j.contains("Center") || !engine::FromJson(j["Center"], s.Center)) return fail("Center must be [x, y, z]");
    if (!j.contains("Size") || !engine::FromJson(j["Size"], s.Size)) return fail("Size must be [x, y, z]");
    if (!j.contains("IslandTrack") || !ReadPoints(j["IslandTrack"], s.IslandTrack))
        return fail("IslandTrack must be a list of at least two [x, y, z]");
    if (!j.contains("PlatformTrack") || !ReadPoints(j["PlatformTrack"], s.PlatformTrack))
        return fail("PlatformTrack must be a list of at least two [x, y, z]");
    if (!j.contains("JunctionPoint") || !j["JunctionPoint"].is_number_integer())
        return fail("JunctionPoint must be an index");
    // Checked after IslandTrack is read, since the range comes from it: five points allow 0 to 4.
    s.JunctionPoint = j["JunctionPoint"].get<int>();
    if (s.JunctionPoint < 0 || s.JunctionPoint >= static_cast<int>(s.IslandTrack.size()))
        return fail("JunctionPoint is not a point of IslandTrack");
    // Optional: without it the trolley starts at 0. Both ends of the range are allowed.
    if (j.contains("StartProgress")) {
        if (!j["StartProgress"].is_number()) return fail("StartProgress must be a number");
        s.StartProgress = j["StartProgress"].get<double>();
        if (s.StartProgress < 0 || s.StartProgress > 1) return fail("StartProgress must be within 0..1");
    }
    return true;
}

}  // namespace

TrolleyLayout TrolleyLayout::Load(const std::string& name) {
    nlohmann::json json;
    std::string error;
    if (!engine::Assets::Shared().LoadJson("scenes", name, json, error)) {
        engine::Log::Error("The trolley layout did not load: {}", error);
        return {};
    }
    // Dumping and parsing again sends a loaded asset through the same checks as text given to
    // Parse directly, at the cost of a second parse.
    return Parse(json.dump(), "scenes/" + name + ".json");
}

TrolleyLayout TrolleyLayout::Parse(const std::string& text, const std::string& file) {
    TrolleyLayout layout;
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJson(text, j, error) || !j.is_object() || !j.contains("Stations") || !j["Stations"].is_object()) {
        engine::Log::Error("{}: not a JSON object with Stations ({})", file, error);
        return layout;
    }
    // Values is optional, and so is each field in it. The ok flag carries the first failure
    // forward, so later fields are then skipped.
    if (j.contains("Values")) {
        const auto& v = j["Values"];
        TrolleyStationValues& out = layout.Values;
        bool ok = v.is_object();
        if (ok && v.contains("CoinsAmounts")) {
            ok = v["CoinsAmounts"].is_array() && !v["CoinsAmounts"].empty();
            if (ok) {
                // Cleared so that the file's list replaces the defaults instead of extending them;
                // an empty list was refused above, which leaves at least one amount to draw.
                out.coinsAmounts.clear();
                for (const auto& c : v["CoinsAmounts"]) {
                    // Zero is accepted, negative or fractional amounts are not. A failure here
                    // leaves a partial list that the reset below discards.
                    if (!c.is_number_integer() || c.get<int>() < 0) {
                        ok = false;
                        break;
                    }
                    out.coinsAmounts.push_back(c.get<int>());
                }
            }
        }
        if (ok && v.contains("HayConsumptionRate"))
            ok = engine::FromJson(v["HayConsumptionRate"], out.loading.hayConsumptionRate);
        if (ok && v.contains("HayConsumptionRateHeight"))
            ok = engine::FromJson(v["HayConsumptionRateHeight"], out.loading.hayConsumptionRateHeight);
        if (ok && v.contains("MaxHayAnimationInSecond")) {
            ok = v["MaxHayAnimationInSecond"].is_number_integer();
            if (ok) out.loading.maxHayAnimationInSecond = v["MaxHayAnimationInSecond"].get<int>();
        }
        if (ok && v.contains("ShowBillboardDelay")) {
            ok = v["ShowBillboardDelay"].is_number();
            if (ok) out.loading.showBillboardDelay = v["ShowBillboardDelay"].get<float>();
        }
        if (ok && v.contains("JumpTweenHeight")) {
            ok = v["JumpTweenHeight"].is_number();
            if (ok) out.jumpTweenHeight = v["JumpTweenHeight"].get<float>();
        }
        if (ok && v.contains("JumpTweenDuration")) {
            ok = v["JumpTweenDuration"].is_number();
            if (ok) out.jumpTweenDuration = v["JumpTweenDuration"].get<float>();
        }
        if (ok && v.contains("MaxRandomBillboardOffset"))
            ok = engine::FromJson(v["MaxRandomBillboardOffset"], out.maxRandomBillboardOffset);
        // One bad field also discards the good ones read before it, but the stations below are
        // still read.
        if (!ok) {
            engine::Log::Error("{}: Values do not read; the stations keep their defaults", file);
            layout.Values = TrolleyStationValues{};
        }
    }
    for (auto it = j["Stations"].begin(); it != j["Stations"].end(); ++it) {
        Station s;
        if (ReadStation(it.value(), file, "Stations." + it.key(), s)) layout.Stations.emplace(it.key(), std::move(s));
    }
    return layout;
}

}  // namespace game

/*
 * Turns a JSON scene description into a MarketLayout, starting from the struct's defaults and
 * replacing only what reads correctly. Load fetches the document by name and hands it to Parse as
 * text, so both entry points follow the same rules. Single fields go through Reader, while the
 * Piles and Path lists are read entry by entry, and a bad entry is logged and dropped without
 * losing the rest.
 */
#include "farm/market/MarketLayout.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"
#include "engine/text/EnumNames.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Reads optional fields: an absent one is skipped silently, a malformed one is logged. Each value
// is read into a local first, so a failed read cannot leave the default half overwritten. It holds
// references, so it must not outlive the document and file name given to it.
struct Reader {
    const nlohmann::json& j;
    const std::string& file;

    void Point(const char* field, glm::vec3& out) const {
        if (!j.contains(field)) return;
        glm::vec3 value;
        if (engine::FromJson(j[field], value))
            out = value;
        else
            engine::Log::Error("{}: {} must be [x, y, z]", file, field);
    }
    void Colour(const char* field, glm::vec4& out) const {
        if (!j.contains(field)) return;
        glm::vec4 value;
        if (engine::FromJson(j[field], value))
            out = value;
        else
            engine::Log::Error("{}: {} must be [r, g, b, a]", file, field);
    }
    void Box(const char* field, MarketLayout::Box& out) const {
        if (!j.contains(field)) return;
        const auto& b = j[field];
        MarketLayout::Box value;
        // Both parts must read for the box to change; a valid Center with a bad Size keeps the
        // whole default box.
        if (b.is_object() && b.contains("Center") && b.contains("Size") &&
            engine::FromJson(b["Center"], value.Center) && engine::FromJson(b["Size"], value.Size))
            out = value;
        else
            engine::Log::Error("{}: {} must be {{\"Center\": [x, y, z], \"Size\": [x, y, z]}}", file, field);
    }
};

}  // namespace

MarketLayout MarketLayout::Load(const std::string& name) {
    nlohmann::json json;
    std::string error;
    // A failed load returns the plain defaults, with Piles and Path both empty, because the
    // fallback path point is added only at the end of Parse.
    if (!engine::Assets::Shared().LoadJson("scenes", name, json, error)) {
        engine::Log::Error("The market layout did not load: {}", error);
        return {};
    }
    return Parse(json.dump(), "scenes/" + name + ".json");
}

MarketLayout MarketLayout::Parse(const std::string& text, const std::string& file) {
    MarketLayout layout;
    nlohmann::json j;
    std::string error;
    if (!engine::ParseJson(text, j, error) || !j.is_object()) {
        engine::Log::Error("{}: not a JSON object ({})", file, error);
        return layout;
    }
    const Reader r{j, file};
    r.Box("Counter", layout.Counter);
    r.Colour("CounterColor", layout.CounterColor);
    r.Point("MoneyHeap", layout.MoneyHeap);
    r.Point("MoneySpawn", layout.MoneySpawn);
    r.Point("SpawnPoint", layout.SpawnPoint);
    r.Point("MarketPoint", layout.MarketPoint);
    r.Box("MarketPointZone", layout.MarketPointZone);
    r.Box("LeaveZone", layout.LeaveZone);
    if (j.contains("Piles") && j["Piles"].is_array()) {
        int index = 0;
        for (const auto& p : j["Piles"]) {
            // The index also advances for entries that are dropped, so the logged number matches
            // the position in the file: after a bad Piles[0], the next entry is still Piles[1].
            const std::string field = "Piles[" + std::to_string(index++) + "]";
            Pile pile;
            const bool named = p.is_object() && p.contains("Type") && p["Type"].is_string();
            bool known = false;
            if (named)
                for (const auto& entry : engine::EnumNames<EGoods>::Entries)
                    if (entry.name == p["Type"].get<std::string>() && entry.value != EGoods::None) {
                        pile.Type = entry.value;
                        known = true;
                    }
            // The order of the tests matters: the Position key is looked up only after it is known
            // to exist.
            if (!known || !p.contains("Position") || !engine::FromJson(p["Position"], pile.Position)) {
                engine::Log::Error("{}: {} needs a goods Type and a Position [x, y, z]; left out", file, field);
                continue;
            }
            layout.Piles.push_back(pile);
        }
    } else {
        engine::Log::Error("{}: Piles must be a list", file);
    }
    if (j.contains("Path") && j["Path"].is_array()) {
        for (const auto& p : j["Path"]) {
            glm::vec3 point;
            if (engine::FromJson(p, point))
                layout.Path.push_back(point);
            else
                engine::Log::Error("{}: a Path point must be [x, y, z]; left out", file);
        }
    }
    // Gives a leaving buyer at least one point to walk to. This has to follow the reading of
    // LeaveZone, or the fallback would use the default centre instead of the file's.
    if (layout.Path.empty()) layout.Path.push_back(layout.LeaveZone.Center);
    return layout;
}

}  // namespace game

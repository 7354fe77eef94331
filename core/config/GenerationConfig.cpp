// Reading and writing of the island generator's designer records.

#include "core/config/GenerationConfig.h"

#include "core/config/GrassAreaInput.h"
#include "core/config/GrassGenScheme.h"
#include "core/config/LevelGenConfig.h"
#include "core/config/LevelGrassData.h"

#include "engine/serial/RecordReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace game {

// Linear scan in list order. The pointer aims into Grass, so it dangles once the vector is resized
// or reassigned.
const LevelGrassData* LevelGenConfig::Find(EGrass color) const {
    for (const auto& g : Grass)
        if (g.Color == color) return &g;
    return nullptr;
}

// The set drops repeats: areas of types 1, 2 and 1 give 2, and no areas give 0. The values are
// counted as they stand, without a range check.
int GrassGenScheme::DistinctTypes() const {
    std::set<int> types;
    for (const auto& a : Grass) types.insert(a.Type);
    return static_cast<int>(types.size());
}

// The match is exact, including case. The result points into GrassSchemes and lasts only while
// that vector is left unchanged.
const GrassGenScheme* GenerationConfig::FindScheme(const std::string& name) const {
    for (const auto& s : GrassSchemes)
        if (s.Name == name) return &s;
    return nullptr;
}

void ReadFields(engine::RecordReader& r, LevelGrassData& d) {
    r.Field("Color", d.Color);
    r.Field("Hardness", d.Hardness);
    r.Field("HayValue", d.HayValue);
    r.Field("Square", d.Square);
    // Zero is accepted as a target; only values below it fail.
    if (d.Square < 0) r.Fail("Square", "must not be negative");
}

void ReadFields(engine::RecordReader& r, LevelGenConfig& c) {
    r.Field("Seed", c.Seed);
    r.Field("Grass", c.Grass);
    // Find stops at the first match, so a second entry of a type could never be reached. For
    // colours A, B, A the third insert is refused and the failure is placed at Grass[2].Color,
    // counting from 0.
    std::set<EGrass> seen;
    for (size_t i = 0; i < c.Grass.size(); ++i)
        if (!seen.insert(c.Grass[i].Color).second)
            r.Fail(fmt::format("Grass[{}].Color", i), "repeats a grass type of this island");
}

// Uses the same keys as the ReadFields overloads and writes the colour by its enum name. A field
// added to either record has to be added on both sides, or it is lost when the island is saved.
nlohmann::json ToJson(const LevelGenConfig& c) {
    nlohmann::json grass = nlohmann::json::array();
    for (const auto& g : c.Grass)
        grass.push_back({{"Color", engine::EnumName(g.Color)},
                         {"Hardness", g.Hardness},
                         {"HayValue", g.HayValue},
                         {"Square", g.Square}});
    return {{"Seed", c.Seed}, {"Grass", std::move(grass)}};
}

void ReadFields(engine::RecordReader& r, GrassAreaInput& a) {
    r.Field("Type", a.Type);
    r.Field("Dir", a.Dir);
    r.Field("Weight", a.Weight);
}

void ReadFields(engine::RecordReader& r, GrassGenScheme& s) {
    r.Field("Name", s.Name);
    r.Field("Grass", s.Grass);
}

void ReadFields(engine::RecordReader& r, GenerationConfig& c) {
    // The one field read through Optional; the rest go through Field.
    r.Optional("Levels", c.Levels);
    r.Field("LevelsRange", c.LevelsRange);
    r.Field("SquareRange", c.SquareRange);
    r.Field("HardnessRange", c.HardnessRange);
    r.Field("SquareMul", c.SquareMul);
    r.Field("AspectRatio", c.AspectRatio);
    r.Field("IslandEntrancePos", c.IslandEntrancePos);
    r.Field("BrushSizes", c.BrushSizes);
    r.Field("Styles", c.Styles);
    r.Field("GrassSchemes", c.GrassSchemes);
    // FindScheme returns the first match, so a repeated name would hide the later scheme from
    // lookups by name.
    std::set<std::string> names;
    for (size_t i = 0; i < c.GrassSchemes.size(); ++i)
        if (!names.insert(c.GrassSchemes[i].Name).second)
            r.Fail(fmt::format("GrassSchemes[{}].Name", i), "repeats a scheme name");
}

}  // namespace game

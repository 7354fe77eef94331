/*
 * Converts a generated island to and from its JSON record. MakeIslandData gathers the results of a
 * generator, IslandDataText lays them out as text and SaveIslandData writes that text;
 * LoadIslandData goes the other way through the record reader, which calls the ReadFields and
 * ReadJson overloads here. Cells and blocks are stored as short arrays, so the writer and the
 * ReadJson overloads have to agree on element order and flag bits. Reading also checks ranges and
 * that cells and blocks lie inside the island rectangle.
 */
#include "world/gen/IslandData.h"

#include "world/gen/LevelGen.h"

#include "engine/serial/Json.h"
#include "engine/serial/RecordReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>

namespace game {

// No island comes near these; larger rectangles, cells or places are damaged data (and would
// overflow the rectangle arithmetic below).
constexpr int kMaxIslandSide = 1 << 14;
// With an origin of at most 1 << 20 and a side of at most 1 << 14, a far edge is at most
// 1,064,960, well inside int.
constexpr int kMaxIslandCoordinate = 1 << 20;

// Both limits are inclusive and apply to each axis on its own.
static bool Within(const glm::ivec2& v, int limit) {
    return v.x >= -limit && v.x <= limit && v.y >= -limit && v.y <= limit;
}

// Found by the record reader through argument-dependent lookup, so they live in game itself.
static void ReadFields(engine::RecordReader& r, RectInt& rect) {
    r.Field("min", rect.min);
    r.Field("size", rect.size);
    if (rect.size.x < 0 || rect.size.y < 0) r.Fail("size", "must not be negative");
}

namespace {
// Accepts JSON integers only, so 3.0 is refused. The range is tested in 64 bits before narrowing,
// and out is left alone on failure.
bool ReadInt(const nlohmann::json& j, int& out) {
    if (!j.is_number_integer()) return false;
    const auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// [x, z, miniX, miniY, side mask by EDir bit, down collider 0/1]
static bool ReadJson(const nlohmann::json& j, IslandCellData& out, std::string& error) {
    int v[6];
    bool ok = j.is_array() && j.size() == 6;
    // Stops at the first bad element. The test below looks at ok first, so v is read only when all
    // six values have been filled.
    for (size_t i = 0; ok && i < 6; ++i) ok = ReadInt(j[i], v[i]);
    if (!ok || v[4] < 0 || v[4] > 15 || (v[5] != 0 && v[5] != 1)) {
        error = "expected [x, z, miniX, miniY, sides 0..15, collider 0 or 1]";
        return false;
    }
    out.Pos = {v[0], v[1]};
    out.MiniPos = {v[2], v[3]};
    // Bit i of the mask is the side with EDir value i: a mask of 5 (binary 0101) shows sides 0 and
    // 2.
    for (int i = 0; i < 4; ++i) out.SideActive[i] = (v[4] >> i) & 1;
    out.DownCollider = v[5] == 1;
    return true;
}

// [x, z, "Type", flags: 1 active, 2 first level of detail only]
static bool ReadJson(const nlohmann::json& j, GrassBlockData& out, std::string& error) {
    int x = 0, z = 0, flags = 0;
    EGrass type = EGrass::None;
    const bool ok = j.is_array() && j.size() == 4 && ReadInt(j[0], x) && ReadInt(j[1], z) && j[2].is_string() &&
                    ReadInt(j[3], flags) && flags >= 0 && flags <= 3;
    if (!ok) {
        error = "expected [x, z, \"GrassType\", flags 0..3]";
        return false;
    }
    // Comparing with EnumName lets only the exact enum name through, whatever other spellings the
    // parser may take; None is refused because a block must have a type.
    if (!engine::TryParseDefinedEnum(j[2].get<std::string>(), type) || type == EGrass::None ||
        j[2].get<std::string>() != engine::EnumName(type)) {
        error = fmt::format("'{}' is not a grass type", j[2].get<std::string>());
        return false;
    }
    // Flags 3 sets both booleans, 1 only the active one, 2 only the detail one.
    out = {{x, z}, type, (flags & 1) != 0, (flags & 2) != 0};
    return true;
}

// Reads the fields first, then checks them in two stages: size and distance limits, and after
// those the containment tests, which do rectangle arithmetic and so need bounded numbers.
static void ReadFields(engine::RecordReader& r, IslandData& d) {
    int format = 0;
    r.Field("Format", format);
    // Compared only while the reader has no error, so a Format that could not be read is not also
    // reported as a wrong version.
    if (r.Ok() && format != IslandData::kFormat)
        r.Fail("Format", fmt::format("is {}, this game reads {}", format, IslandData::kFormat));
    r.Field("Name", d.Name);
    r.Field("LevelGenConfig", d.Level);
    r.Field("IslandRect", d.IslandRect);
    r.Field("DiggerSize", d.DiggerSize);
    r.Field("DiggerStartPos", d.DiggerStartPos);
    r.Field("Style", d.Style);
    r.Field("Scheme", d.Scheme);
    r.Field("IslandCells", d.IslandCells);
    r.Field("GrassBlocks", d.GrassBlocks);
    if (d.DiggerSize.x <= 0 || d.DiggerSize.y <= 0) r.Fail("DiggerSize", "must be positive");
    // Scale is not in the file; each cell takes the brush size, so DiggerSize must have been read
    // before this.
    for (auto& c : d.IslandCells) c.Scale = d.DiggerSize;
    bool bounded = true;
    // Keeps its own flag because the reader may already have failed for unrelated reasons, which
    // need not stop the containment tests.
    const auto bound = [&](bool ok, const std::string& field, const std::string& problem) {
        if (ok) return;
        r.Fail(field, problem);
        bounded = false;
    };
    bound(d.IslandRect.size.x <= kMaxIslandSide && d.IslandRect.size.y <= kMaxIslandSide, "IslandRect",
          fmt::format("is larger than {} cells a side", kMaxIslandSide));
    bound(Within(d.IslandRect.min, kMaxIslandCoordinate), "IslandRect",
          fmt::format("lies farther than {} cells from the origin", kMaxIslandCoordinate));
    bound(Within(d.DiggerSize, kMaxIslandSide), "DiggerSize", fmt::format("is larger than {}", kMaxIslandSide));
    bound(Within(d.DiggerStartPos, kMaxIslandCoordinate), "DiggerStartPos",
          fmt::format("lies farther than {} cells from the origin", kMaxIslandCoordinate));
    for (size_t i = 0; i < d.IslandCells.size(); ++i)
        bound(Within(d.IslandCells[i].Pos, kMaxIslandCoordinate), fmt::format("IslandCells[{}]", i),
              fmt::format("lies farther than {} cells from the origin", kMaxIslandCoordinate));
    // Going on with unbounded values could overflow the rectangle sums below.
    if (!bounded) return;
    for (size_t i = 0; i < d.GrassBlocks.size(); ++i)
        if (!d.IslandRect.Contains(d.GrassBlocks[i].Pos))
            r.Fail(fmt::format("GrassBlocks[{}]", i), "lies outside IslandRect");
    // A cell is inside only if clipping its whole brush rectangle to IslandRect changes nothing;
    // testing the corner alone would miss a cell that sticks out at the far edge.
    for (size_t i = 0; i < d.IslandCells.size(); ++i) {
        const RectInt cell(d.IslandCells[i].Pos, d.DiggerSize);
        if (cell.Intersection(d.IslandRect) != cell)
            r.Fail(fmt::format("IslandCells[{}]", i), "lies outside IslandRect");
    }
}

namespace {
std::string Compact(const nlohmann::json& j) {
    return j.dump(-1);
}

}  // namespace

// Stamps one brush rectangle per cell. Clipping to IslandRect keeps the writes within the map even
// for data that did not pass through the reader's checks.
Map<ECell> IslandData::BuildIslandMap() const {
    Map<ECell> map(IslandRect);
    for (const auto& c : IslandCells) map.Set(RectInt(c.Pos, DiggerSize).Intersection(IslandRect), ECell::Island);
    return map;
}

std::string IslandData::NameOf(int islandNumber) {
    return fmt::format("Island{}", islandNumber);
}

// Copies the results out of the generator, so the record does not depend on it afterwards. The
// generator must hold a level config, as the pointer is dereferenced; without a digger style the
// start position falls back to (0, 0).
IslandData MakeIslandData(std::string name, const LevelGen& gen) {
    IslandData d;
    d.Name = std::move(name);
    d.Level = *gen.LevelGenConfig();
    d.IslandRect = gen.GetIslandGen().Map().Rect();
    d.DiggerSize = gen.GetIslandGenInput().DiggerSize;
    d.DiggerStartPos = gen.GetIslandGen().Style() ? gen.GetIslandGen().Style()->DiggerStartPos() : glm::ivec2(0, 0);
    d.Style = gen.GetIslandGenInput().Style;
    d.Scheme = gen.ChosenScheme().Name;
    d.IslandCells = gen.GetIslandGen().Cells();
    d.GrassBlocks = gen.GetGrassGen().Blocks();
    return d;
}

// Builds the outer object by hand to control line breaks and field order, and leaves values and
// quoting to the JSON library. The last flag drops the trailing comma, which JSON does not allow,
// so a field added at the end has to take it over from GrassBlocks.
std::string IslandDataText(const IslandData& d) {
    std::string out = "{\n";
    const auto field = [&out](std::string_view key, const nlohmann::json& value, bool last = false) {
        out += fmt::format("  {}: {}{}\n", Compact(std::string(key)), Compact(value), last ? "" : ",");
    };
    const auto rows = [&out](std::string_view key, const std::vector<nlohmann::json>& items, bool last) {
        out += fmt::format("  {}: [", Compact(std::string(key)));
        for (size_t i = 0; i < items.size(); ++i) out += fmt::format("{}\n    {}", i ? "," : "", Compact(items[i]));
        out += items.empty() ? "]" : "\n  ]";
        out += last ? "\n" : ",\n";
    };
    field("Format", IslandData::kFormat);
    field("Name", d.Name);
    field("LevelGenConfig", ToJson(d.Level));
    // The JSON library turns a list of pairs that start with strings into an object, here one with
    // min and size, as the RectInt reader expects.
    field("IslandRect", {{"min", engine::ToJson(d.IslandRect.min)}, {"size", engine::ToJson(d.IslandRect.size)}});
    field("DiggerSize", engine::ToJson(d.DiggerSize));
    field("DiggerStartPos", engine::ToJson(d.DiggerStartPos));
    field("Style", engine::EnumName(d.Style));
    field("Scheme", d.Scheme);
    std::vector<nlohmann::json> cells;
    for (const auto& c : d.IslandCells) {
        int sides = 0;
        // The reverse of the mask decoding in ReadJson: sides 0 and 2 give 1 + 4 = 5.
        for (int i = 0; i < 4; ++i) sides |= c.SideActive[i] ? 1 << i : 0;
        cells.push_back({c.Pos.x, c.Pos.y, c.MiniPos.x, c.MiniPos.y, sides, c.DownCollider ? 1 : 0});
    }
    rows("IslandCells", cells, false);
    std::vector<nlohmann::json> blocks;
    for (const auto& b : d.GrassBlocks)
        blocks.push_back({b.Pos.x, b.Pos.y, engine::EnumName(b.Type), (b.Active ? 1 : 0) | (b.Lod0Only ? 2 : 0)});
    rows("GrassBlocks", blocks, true);
    out += "}\n";
    return out;
}

// Writes to a temporary file beside the target and renames it over the target only after a
// successful write, so a failed write leaves the existing island file as it was.
bool SaveIslandData(const std::filesystem::path& file, const IslandData& data, std::string& error) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = fmt::format("{}: cannot write", tmp.string());
            return false;
        }
        f << IslandDataText(data);
        // Output is buffered, so a full disk may show only at the flush. The enclosing block then
        // closes the stream before the rename, which some platforms refuse on an open file.
        if (!f.flush()) {
            error = fmt::format("{}: write failed", tmp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = fmt::format("{}: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

// Loads into a local record and moves it to out only on success, so a partly read island never
// reaches the caller.
bool LoadIslandData(std::string_view name, IslandData& out, engine::RecordErrors& errors, engine::Assets& assets) {
    IslandData data;
    if (!assets.LoadRecord(IslandData::kFolder, name, data, errors)) return false;
    out = std::move(data);
    return true;
}

bool LoadIslandData(int islandNumber, IslandData& out, engine::RecordErrors& errors, engine::Assets& assets) {
    return LoadIslandData(IslandData::NameOf(islandNumber), out, errors, assets);
}

}  // namespace game

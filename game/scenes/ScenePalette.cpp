/*
 * Reads the look record into a ScenePalette and hands the renderer its share of it. Load starts
 * the read, the ReadFields overloads map record names to members block by block, and ApplyTo is
 * used once the values are in. Range checks sit beside the fields they judge and run only while
 * the reader is still Ok, so a failed read is not followed by a complaint about a leftover
 * default.
 */
#include "game/scenes/ScenePalette.h"

#include "engine/render/Renderer.h"
#include "engine/serial/Assets.h"
#include "engine/serial/RecordReader.h"

#include <glm/geometric.hpp>

namespace game {

void ReadFields(engine::RecordReader& r, ScenePalette::SunLight& c) {
    r.Field("TowardsLight", c.TowardsLight);
    r.Field("Colour", c.Colour);
    r.Field("Intensity", c.Intensity);
    // A zero direction has no way to point.
    if (r.Ok() && !(glm::length(c.TowardsLight) > 1e-4f)) r.Fail("TowardsLight", "must not be [0, 0, 0]");
    // Zero is allowed and gives no sunlight. The negated comparison also catches NaN, which `< 0`
    // would let through.
    if (r.Ok() && !(c.Intensity >= 0.0f)) r.Fail("Intensity", "must not be negative");
}

void ReadFields(engine::RecordReader& r, ScenePalette::AmbientLight& c) {
    r.Field("Sky", c.Sky);
    r.Field("Ground", c.Ground);
}

void ReadFields(engine::RecordReader& r, ScenePalette::SkyColours& c) {
    r.Field("Top", c.Top);
    r.Field("Horizon", c.Horizon);
}

// No order is demanded of Start and End, since End <= Start is the way to turn fog off.
void ReadFields(engine::RecordReader& r, ScenePalette::FogValues& c) {
    r.Field("Colour", c.Colour);
    r.Field("Start", c.Start);
    r.Field("End", c.End);
}

void ReadFields(engine::RecordReader& r, ScenePalette::ShadowValues& c) {
    r.Field("On", c.On);
    r.Field("MapSize", c.MapSize);
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1536 & 1535
    // leaves 1024 and is refused.
    r.Field("Distance", c.Distance);
    // The map is a square texture: a power of two the device can allocate.
    if (r.Ok() && (c.MapSize < 256 || c.MapSize > 4096 || (c.MapSize & (c.MapSize - 1)) != 0))
        r.Fail("MapSize", "must be a power of two from 256 to 4096");
    if (r.Ok() && !(c.Distance > 0.0f)) r.Fail("Distance", "must be above 0");
}

void ReadFields(engine::RecordReader& r, WaterColours& c) {
    r.Field("Water", c.water);
    r.Field("Border", c.border);
}

void ReadFields(engine::RecordReader& r, ScenePalette& c) {
    r.Field("Sun", c.Sun);
    r.Field("Ambient", c.Ambient);
    r.Field("Sky", c.Sky);
    r.Field("Fog", c.Fog);
    r.Field("Shadows", c.Shadows);
    // The ground's own colour, apart from the "Ground" inside the Ambient block.
    r.Field("Ground", c.Ground);
    r.Field("EdgeSmoothing", c.EdgeSmoothing);
    r.Field("OddWorlds", c.OddWorlds);
    r.Field("EvenWorlds", c.EvenWorlds);
}

// The folder and record name are fixed by the constants, so callers choose only the root.
bool ScenePalette::Load(const std::filesystem::path& assetsRoot, ScenePalette& out, engine::RecordErrors& errors) {
    engine::Assets assets(assetsRoot);
    return assets.LoadRecord(kFolder, kName, out, errors);
}

// Ground, OddWorlds and EvenWorlds are not passed on here; they have to be read from the palette
// directly.
void ScenePalette::ApplyTo(engine::Renderer& renderer) const {
    renderer.SetMainLight(Sun.TowardsLight, Sun.Colour, Sun.Intensity);
    renderer.SetAmbient(Ambient.Sky, Ambient.Ground);
    renderer.SetSky(Sky.Top, Sky.Horizon);
    renderer.SetFog(Fog.Colour, Fog.Start, Fog.End);
    renderer.SetShadows(Shadows.On, Shadows.MapSize, Shadows.Distance);
    renderer.SetEdgeSmoothing(EdgeSmoothing);
}

}  // namespace game

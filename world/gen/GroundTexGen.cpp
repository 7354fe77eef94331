/*
 * Turns the stored grass blocks into a colour image of one pixel per cell. Start measures the
 * blocks' bounding rectangle, fills a grass map over it, colours the pixels from the grass types
 * record, and only then replaces the members and calls the material hook. Blocks and hook
 * therefore have to be set before Start to have an effect on that run.
 */
#include "world/gen/GroundTexGen.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Clamping comes first so that a value outside 0..1 cannot wrap in the 8-bit cast: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

GroundTexGen::GroundTexGen(std::shared_ptr<const GrassTypesConfig> grassTypesConfig,
                           std::vector<GrassBlockData> grassCells)
    : _grassTypesConfig(std::move(grassTypesConfig)), _grassCells(std::move(grassCells)) {}

void GroundTexGen::Start() {
    RectInt bounds;
    if (!_grassCells.empty()) {
        glm::ivec2 lo = _grassCells.front().Pos, hi = lo;
        for (const auto& b : _grassCells) {
            lo = {std::min(lo.x, b.Pos.x), std::min(lo.y, b.Pos.y)};
            hi = {std::max(hi.x, b.Pos.x), std::max(hi.y, b.Pos.y)};
        }
        // Both ends count, hence the + 1: x from -3 to 4 is 8 cells. The 64-bit sum keeps
        // far-apart positions from overflowing before the limit is tested.
        const long long width = static_cast<long long>(hi.x) - lo.x + 1;
        const long long height = static_cast<long long>(hi.y) - lo.y + 1;
        if (width > kMaxSide || height > kMaxSide)
            engine::Log::Error("GroundTexGen: grass blocks span {} x {} cells, more than {}; ground left uncoloured",
                               width, height, kMaxSide);
        else
            bounds = RectInt(lo, {static_cast<int>(width), static_cast<int>(height)});
    }
    Map<EGrass> grassMap(bounds);
    for (const auto& b : _grassCells) grassMap.SetSafe(b.Pos, b.Type);  // a later block on a cell wins

    auto texture = std::make_shared<GroundTexture>();
    texture->Width = bounds.size.x;
    texture->Height = bounds.size.y;
    texture->Offset = bounds.min;
    texture->Pixels.resize(static_cast<size_t>(texture->Width) * static_cast<size_t>(texture->Height));
    for (int y = 0; y < texture->Height; ++y) {
        for (int x = 0; x < texture->Width; ++x) {
            engine::Color32 colour{0, 0, 0, 255};
            if (_grassTypesConfig) {
                auto it = _grassTypesConfig->Types.find(grassMap.Get(bounds.min + glm::ivec2(x, y)));
                if (it != _grassTypesConfig->Types.end()) {
                    const Color& c = it->second.GroundLightLine;
                    colour = {Channel(c.r), Channel(c.g), Channel(c.b), 255};
                }
            }
            texture->Pixels[static_cast<size_t>(y) * static_cast<size_t>(texture->Width) + static_cast<size_t>(x)] =
                colour;
        }
    }

    // The new map and texture are complete by now. Destroy drops only this object's reference, so
    // a holder of the old shared pointer keeps its pixels.
    Destroy();
    _grassMap = std::move(grassMap);
    _texture = std::move(texture);
    if (_groundMaterial) _groundMaterial(_texture, glm::vec2(bounds.min));
}

void GroundTexGen::Destroy() {
    _texture.reset();
}

}  // namespace game

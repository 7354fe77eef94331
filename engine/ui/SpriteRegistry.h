#pragma once
// Pictures by name for UI images: art drawn with draw-list primitives into the image's box, or a
// texture sprite. The game registers its art once; layouts and views then name it ("coin",
// "star"), and an image drawing a named sprite follows its rect's position, size, rotation and
// scale, tinted by the image's colour.

#include "engine/ui/Sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;

namespace engine::ui {

// Where a sprite draws, in ImGui window coordinates: the point at (u, v) of the unit square
// (-1..1 each, v up) is centre + u * axisX + v * axisY.
struct SpriteBox {
    glm::vec2 centre{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisY{0.0f, -1.0f};

    glm::vec2 At(float u, float v) const { return centre + axisX * u + axisY * v; }
    // Half the shorter side, in pixels (line widths and circle radii scale by it).
    float Radius() const;
};

// Draws the art into the box; `tint` multiplies the art's colours (alpha included).
using SpriteDraw = std::function<void(ImDrawList& list, const SpriteBox& box, const glm::vec4& tint)>;

struct NamedSprite {
    std::string name;
    SpriteDraw draw;  // art drawn with primitives, or
    Sprite texture;   // a texture picture when draw is empty
};

class SpriteRegistry {
public:
    // The registry images and layouts look names up in.
    static SpriteRegistry& Shared();

    // A name registered again replaces the art; sprites handed out before stay valid.
    const NamedSprite& Register(std::string name, SpriteDraw draw);
    const NamedSprite& Register(std::string name, Sprite texture);
    // The sprite of that name, or null.
    const NamedSprite* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    NamedSprite& Slot(std::string name);

    std::map<std::string, std::unique_ptr<NamedSprite>, std::less<>> _sprites;
};

}  // namespace engine::ui

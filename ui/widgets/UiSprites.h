#pragma once
// The interface's own art, drawn with draw-list primitives and registered by name in
// engine::ui::SpriteRegistry::Shared(): "coin", "gem", "star", "star_empty", "lock", "spinner",
// "arrow_left", "arrow_right", "arrow_up", "arrow_down", "panel", "ring" and "knob". Coin, gem,
// star and lock have their own colours (the image colour tints them); the others draw in the
// image colour with darker and lighter shades of it.

#include <string_view>

namespace engine::ui {
class Image;
class SpriteRegistry;
}  // namespace engine::ui

namespace game {

class UiSprites {
public:
    // Registers the art in the shared registry (once; later calls do nothing) and returns it.
    static engine::ui::SpriteRegistry& Registry();
    // Whether the art has a sprite of that name.
    static bool Has(std::string_view name);
    // Sets the image's sprite by name; false (and a log line) when there is none.
    static bool Apply(engine::ui::Image& image, std::string_view name);
};

}  // namespace game

/*
 * Stores each named sprite in its own heap object, so pointers and references handed out survive
 * later registrations. Both Register overloads go through Slot, which finds or creates the entry,
 * and then overwrite its art in place.
 */
#include "engine/ui/SpriteRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine::ui {

float SpriteBox::Radius() const {
    return std::min(glm::length(axisX), glm::length(axisY));
}

SpriteRegistry& SpriteRegistry::Shared() {
    static SpriteRegistry registry;
    return registry;
}

NamedSprite& SpriteRegistry::Slot(std::string name) {
    auto it = _sprites.find(name);
    if (it == _sprites.end()) {
        auto sprite = std::make_unique<NamedSprite>();
        // Copied, because the next line moves the string into the map as its key.
        sprite->name = name;
        it = _sprites.emplace(std::move(name), std::move(sprite)).first;
    }
    return *it->second;
}

const NamedSprite& SpriteRegistry::Register(std::string name, SpriteDraw draw) {
    NamedSprite& sprite = Slot(std::move(name));
    sprite.draw = std::move(draw);
    // Each overload clears the other kind of art, so a replaced entry never holds both.
    sprite.texture = Sprite{};
    return sprite;
}

const NamedSprite& SpriteRegistry::Register(std::string name, Sprite texture) {
    NamedSprite& sprite = Slot(std::move(name));
    sprite.draw = nullptr;
    sprite.texture = std::move(texture);
    return sprite;
}

const NamedSprite* SpriteRegistry::Find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second.get();
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_sprites.size());
    for (const auto& [name, sprite] : _sprites) names.push_back(name);
    return names;
}

}  // namespace engine::ui

#pragma once
// The props standing on each island, read from assets/scenes/props.json: per island a list of
// {"Kind": "Fence" | "Crate" | "FlowerBed" | "Bush", "Position": [x, y, z], "Turn": degrees}.
// An entry that does not read is logged and left out; the rest of the island keeps its props.

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

namespace game {

enum class EPropKind { Fence, Crate, FlowerBed, Bush };

struct PropPlacement {
    EPropKind Kind = EPropKind::Crate;
    glm::vec3 Position{0.0f};
    float Turn = 0;  // about the vertical, degrees
};

struct PropLayout {
    std::map<std::string, std::vector<PropPlacement>> Islands;

    static PropLayout Load(const std::string& name = "props");
    static PropLayout Parse(const std::string& text, const std::string& file);
};

}  // namespace game

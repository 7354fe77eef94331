#pragma once
// How an island style places the digger and mirrors its brush.

#include "core/config/EIslandGenStyle.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

#include <optional>

namespace game {

class IIslandGenStyle {
public:
    virtual ~IIslandGenStyle() = default;
    virtual glm::ivec2 DiggerStartPos() const = 0;
    virtual RectInt DiggerConstraints() const = 0;
    // Where the mirror of `brush` goes (mirror line from diggerConstraintsMinX); none when the
    // style does not mirror that brush.
    virtual std::optional<glm::ivec2> GetMirrowedPos(const RectInt& brush, int diggerConstraintsMinX) const = 0;
};

}  // namespace game

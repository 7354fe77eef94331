#pragma once
// Slot geometry of a carried hay stack, shared by its view and cube: slot i lies in layer
// i div A, column (i mod A) mod X, row (i mod A) div X, with A = X * Z hay per layer; plus the
// cube's vertical hay scale, which shrinks from a to b as the count goes from h0 to h1.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class HayStackLayout {
public:
    struct Slot {
        int Layer = 0;
        int Column = 0;
        int Row = 0;
        bool operator==(const Slot&) const = default;
    };

    HayStackLayout(int x, int z) : _x(x), _z(z) {}

    int LayerArea() const { return _x * _z; }
    // An empty layer size maps everything to slot 0.
    Slot SlotOf(int index) const;
    // Relative to the view: centred in x and z, standing on the origin in y.
    glm::vec3 LocalStackPos(int index, const glm::vec3& haySize) const;
    // The cube's scale (a, b) = scaleY over counts (h0, h1) = scaleYheight; n = 0 gives a.
    static float CalcCubeScaleY(int n, glm::vec2 scaleY, glm::vec2 scaleYheight);

private:
    int _x;
    int _z;
};

}  // namespace game

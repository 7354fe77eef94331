/*
 * Keeps one 32-bit row per layer and writes each edit into both rows of the pair, so a lookup
 * reads a single row.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < CollisionMatrix::LayerCount;
}
}  // namespace

CollisionMatrix::CollisionMatrix() {
    Reset();
}

void CollisionMatrix::Reset() {
    _rows.fill(0xFFFFFFFFu);
}

void CollisionMatrix::SetCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("Collision matrix: layer pair ({}, {}) is outside 0..31", layerA, layerB);
        return;
    }
    if (collide) {
        _rows[layerA] |= 1u << layerB;
        _rows[layerB] |= 1u << layerA;
    } else {
        // Switching off (2, 5) clears bit 5 of row 2 and bit 2 of row 5.
        _rows[layerA] &= ~(1u << layerB);
        _rows[layerB] &= ~(1u << layerA);
    }
}

bool CollisionMatrix::Collides(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (_rows[layerA] >> layerB) & 1u;
}

uint32_t CollisionMatrix::MaskOf(int layer) const {
    // An invalid layer gets an empty mask, so it touches nothing.
    return ValidLayer(layer) ? _rows[layer] : 0u;
}

}  // namespace engine

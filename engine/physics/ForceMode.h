#pragma once
// How Rigidbody::AddForce reads its vector: a force (mass-dependent) or an acceleration, applied
// over the step, or an instant impulse or velocity change.

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine

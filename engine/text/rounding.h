#pragma once
// Rounding to whole numbers the way the game's arithmetic expects: halves go to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as Mathf.RoundToInt does.

namespace engine {

// Values beyond the int range clamp to it; NaN gives 0.
int RoundToInt(float value);
int RoundToInt(double value);
// Half-to-even without leaving floating point (Mathf.Round).
float RoundHalfEven(float value);

}  // namespace engine

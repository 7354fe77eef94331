#pragma once
// The clocks a frame-scheduler timer can count on. Scaled time stops while the time scale is 0
// (a full-screen ad); unscaled time counts every frame's unscaled delta; real time is the wall clock
// since start-up, which keeps running even when frames stall.

namespace engine::rx {

enum class EClock { Scaled = 0, Unscaled = 1, Real = 2 };

}  // namespace engine::rx

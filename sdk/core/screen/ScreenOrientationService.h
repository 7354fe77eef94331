/*
 * Turns a polled screen state into four separate change events, so listeners need not compare
 * frames themselves. The getters answer from values cached by the constructor and Poll, so between
 * polls they can lag behind the screen. The events are members handed out by reference, so those
 * references are valid only while the service lives.
 */
#pragma once
// Compares the screen with what it saw last after every frame (from the SDK object) and raises
// the matching change events.

#include "sdk/core/screen/IScreenOrientationService.h"

#include <functional>

namespace sdk {

class ScreenOrientationService final : public IScreenOrientationService {
public:
    using Source = std::function<ScreenState()>;
    explicit ScreenOrientationService(Source source);

    Event<Orientation>& OnOrientationChanged() override { return _orientationChanged; }
    Event<ScreenOrientation>& OnEngineOrientationChanged() override { return _engineOrientationChanged; }
    Event<int, int>& OnScreenSizeChanged() override { return _sizeChanged; }
    Event<float>& AspectChanged() override { return _aspectChanged; }
    Orientation CurrentOrientation() const override { return _orientation; }
    ScreenOrientation CurrentEngineOrientation() const override { return _state.EngineOrientation; }
    ScreenState ScreenSize() const override { return _state; }
    float AspectRatio() const override { return _aspect; }

    // Once per frame, after the frame's work.
    void Poll();

private:
    static Orientation OrientationOf(const ScreenState& s) {
        // A square screen counts as portrait, since only a strictly greater width gives landscape.
        return s.Width > s.Height ? Orientation::Landscape : Orientation::Portrait;
    }
    static float AspectOf(const ScreenState& s) {
        // A height of 0 or less gives 0 instead of a division by zero.
        return s.Height > 0 ? static_cast<float>(s.Width) / static_cast<float>(s.Height) : 0.0f;
    }

    // May be empty: the state then keeps the ScreenState defaults and Poll does nothing. It must
    // stay declared before _state, whose initialiser calls it.
    Source _source;
    ScreenState _state;
    Orientation _orientation;
    float _aspect;
    Event<Orientation> _orientationChanged;
    Event<ScreenOrientation> _engineOrientationChanged;
    Event<int, int> _sizeChanged;
    Event<float> _aspectChanged;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ScreenOrientationService, sdk::IScreenOrientationService);

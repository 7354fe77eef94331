/*
 * Each Poll reads the source once and raises its events in a fixed order: engine orientation,
 * orientation, size, aspect.
 */
#include "sdk/core/screen/ScreenOrientationService.h"

namespace sdk {

ScreenOrientationService::ScreenOrientationService(Source source)
    : _source(std::move(source)), _state(_source ? _source() : ScreenState{}) {
    // Sets the starting values without raising events, so the first Poll reports only what changed
    // since construction.
    _orientation = OrientationOf(_state);
    _aspect = AspectOf(_state);
}

void ScreenOrientationService::Poll() {
    if (!_source) return;
    const ScreenState now = _source();
    const ScreenState before = _state;
    // Stored before any event, so handlers already read the new size; CurrentOrientation and
    // AspectRatio follow just before their own events.
    _state = now;
    if (now.EngineOrientation != before.EngineOrientation) _engineOrientationChanged.Invoke(now.EngineOrientation);
    const Orientation orientation = OrientationOf(now);
    if (orientation != _orientation) {
        _orientation = orientation;
        _orientationChanged.Invoke(orientation);
    }
    if (now.Width != before.Width || now.Height != before.Height) _sizeChanged.Invoke(now.Width, now.Height);
    const float aspect = AspectOf(now);
    // Going from 1080 x 1920 to 540 x 960 raises the size event but not this one, as both give
    // 0.5625.
    if (aspect != _aspect) {
        _aspect = aspect;
        _aspectChanged.Invoke(aspect);
    }
}

}  // namespace sdk

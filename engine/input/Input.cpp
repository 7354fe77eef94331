/*
 * Turns SDL events, or scripted ones, into changes of one keyboard and one pointer state.
 * BeginFrame must come before the frame's events, as it readies both states for them. Mouse and
 * touch share the pointer, and the finger that went down first owns the touch side until it lifts
 * or focus is lost.
 */
#include "engine/input/Input.h"

#include "engine/input/InputScriptEvent.h"

#include <SDL_events.h>
#include <SDL_touch.h>

namespace engine {

void Input::BeginFrame() {
    _keyboard.BeginFrame();
    _pointer.BeginFrame();
}

void Input::HandleEvent(const SDL_Event& event, glm::ivec2 windowSize) {
    // Scripted events enter through Apply, which this check does not touch.
    if (_scripted) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            _keyboard.SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the pointer; SDL's mouse copies of touches would
            // otherwise count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _pointer.Apply(event.type == SDL_MOUSEBUTTONDOWN ? EPointerPhase::Down : EPointerPhase::Up,
                           {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            _pointer.Apply(EPointerPhase::Move,
                           {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger steers; others are ignored until it lifts.
            const glm::vec2 p{event.tfinger.x * static_cast<float>(windowSize.x),
                              event.tfinger.y * static_cast<float>(windowSize.y)};
            // Example: a touch at (0.5, 0.25) in an 800 by 600 window gives p = (400, 150), the
            // same window units the mouse reports.
            if (event.type == SDL_FINGERDOWN) {
                if (_fingerDown) break;
                _fingerDown = true;
                _finger = event.tfinger.fingerId;
                _pointer.Apply(EPointerPhase::Down, p);
            } else if (_fingerDown && event.tfinger.fingerId == _finger) {
                // The saved finger id means something only while this flag is set, so clearing it
                // frees the pointer for the next finger.
                if (event.type == SDL_FINGERUP) _fingerDown = false;
                _pointer.Apply(event.type == SDL_FINGERUP ? EPointerPhase::Up : EPointerPhase::Move, p);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _keyboard.ReleaseAll();
                _pointer.Cancel();
                // A finger still resting on the screen is ignored from here on until a new
                // finger-down event arrives.
                _fingerDown = false;
            }
            break;
        default:
            break;
    }
}

void Input::Apply(const InputScriptEvent& event) {
    if (event.kind == InputScriptEvent::EKind::Key)
        _keyboard.SetKey(event.key, event.down);
    else
        _pointer.Apply(event.phase, event.position);
}

}  // namespace engine

/*
 * Hands due script events to Input through a cursor that only moves forward, so none repeats.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/input/Input.h"

namespace engine {

void InputScriptPlayer::Apply(int64_t frame, Input& input) {
    const auto& events = _script.Events();
    while (_next < events.size() && events[_next].frame <= frame) input.Apply(events[_next++]);
}

}  // namespace engine

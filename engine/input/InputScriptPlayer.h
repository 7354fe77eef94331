#pragma once
// Replays an input script into Input, frame-exact: on frame N it applies every line of frame N
// (and any earlier line not yet applied), after the platform's own events of that frame.

#include "engine/input/InputScript.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Input;

class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}

    void Apply(int64_t frame, Input& input);
    bool Finished() const { return _next >= _script.Events().size(); }

private:
    InputScript _script;
    size_t _next = 0;
};

}  // namespace engine

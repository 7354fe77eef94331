#pragma once
// Scripted input for repeatable runs (--input FILE). One JSON object per line:
//   {"frame": 12, "pointer": "down", "x": 270, "y": 700}      ("down" | "move" | "up")
//   {"frame": 30, "key": "Left", "down": true}
// Frame N is the frame during which Time::FrameCount() is N: the application's first frame is 1.
// Blank lines are skipped. Anything else (bad JSON, a missing or unknown field, an unknown key
// name, a frame below 1) makes the whole script invalid, with the line number in the error, so
// a typo never silently replays something else.

#include "engine/input/InputScriptEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    // Null and a message ("line 3: ...") on the first bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // As Parse, the message naming the file; an unreadable file is an error too.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Sorted by frame; lines of the same frame keep their file order.
    const std::vector<InputScriptEvent>& Events() const { return _events; }

private:
    std::vector<InputScriptEvent> _events;
};

}  // namespace engine

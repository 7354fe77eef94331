// The input-script parser: any text either parses into frame-ordered events or is refused with
// a message naming a line.

#include "engine/input/InputScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    std::int64_t last = 1;
    for (const auto& e : script->Events()) {
        if (e.frame < last) std::abort();
        last = e.frame;
    }
    return 0;
}

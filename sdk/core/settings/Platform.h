#pragma once
// The platforms the SDK's per-platform settings carry values for. The game ships on Android, so
// Android is the running platform's column.

namespace sdk {

enum class Platform { Android = 0, Ios = 1, WebGl = 2 };

}  // namespace sdk

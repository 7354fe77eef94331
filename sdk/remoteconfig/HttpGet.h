#pragma once
// One GET of a remote-config address (http or https) with a time limit and a cap on the body.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace sdk {

struct HttpGetLimits {
    std::chrono::milliseconds Timeout{5000};
    std::size_t MaxBodyBytes = 1 << 20;
};

// The body of a 200 answer; anything else gives nothing and says why in `reason`.
std::optional<std::string> HttpGetText(const std::string& url, std::string& reason, HttpGetLimits limits = {});

}  // namespace sdk

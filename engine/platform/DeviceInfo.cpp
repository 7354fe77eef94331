/*
 * Describes the machine from the DMI files under /sys, uname and /etc/os-release. Current treats
 * each source as optional: one that cannot be read gives an empty string or leaves a fallback in
 * place, so no error reaches the caller.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace engine {

namespace {

std::string Trim(std::string text) {
    const auto notSpace = [](char ch) { return ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t'; };
    while (!text.empty() && !notSpace(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && !notSpace(text[start])) ++start;
    return text.substr(start);
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    // The line stays empty when the file cannot be opened, which callers treat as unknown.
    if (in) std::getline(in, line);
    return Trim(line);
}

// PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" from os-release.
std::string OsPrettyName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "PRETTY_NAME=";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // Strips one pair of matching quotes, single or double. The size check keeps a lone quote
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return Trim(value);
    }
    return {};
}

}  // namespace

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // The vendor is used only along with a product name; on its own it still gives the fallback.
    if (!product.empty())
        info.ModelName = vendor.empty() ? product : vendor + " " + product;
    else
        info.ModelName = "Linux PC";

    utsname uts{};
    std::string kernel = "Linux";
    std::string machine;
    if (uname(&uts) == 0) {
        kernel = std::string(uts.sysname) + " " + uts.release;
        machine = uts.machine;
    }
    const std::string distro = OsPrettyName();
    // Joined as kernel, distribution in brackets, then architecture; an empty part is left out
    // along with its separator.
    info.OsVersion = kernel;
    if (!distro.empty()) info.OsVersion += " (" + distro + ")";
    if (!machine.empty()) info.OsVersion += " " + machine;
    return info;
}

}  // namespace engine

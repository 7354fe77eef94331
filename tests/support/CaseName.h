#pragma once
// Case names for value-parameterised suites. gtest takes only letters, digits and '_' in a
// case name, so the parts are streamed, joined and folded into that alphabet:
//   CaseName("level", -1, "of", 5) == "level_minus1_of_5"
//   CaseName("x", 1.15f) == "x_1p15", CaseName("--frames=12x") == "frames_12x"

#include <cctype>
#include <sstream>
#include <string>

namespace engine::testing {

inline std::string CaseNameFromText(const std::string& text) {
    auto digitAt = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += ch;
        } else if ((ch == '-' || ch == '+') && digitAt(i + 1)) {
            if (!name.empty() && name.back() != '_') name += '_';
            name += ch == '-' ? "minus" : "plus";
        } else if (ch == '.' && i > 0 && digitAt(i - 1) && digitAt(i + 1)) {
            name += 'p';
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

template <typename... Parts>
std::string CaseName(const Parts&... parts) {
    std::ostringstream text;
    ((text << parts << ' '), ...);
    return CaseNameFromText(text.str());
}

}  // namespace engine::testing

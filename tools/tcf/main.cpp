// mowland-tcf STRING...: one JSON object per string with every field of its four segments (bit
// fields as the 1-based numbers of the set items, id lists as ids, date-times as deciseconds
// since the epoch), or {"error": "..."} for a string that does not decode. Always exits 0.

#include "sdk/services/tcf/TcfEuV2.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>

namespace {

nlohmann::ordered_json ToJson(const sdk::TcfFieldValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, sdk::TcfDateTime>) {
                return v.time_since_epoch().count();
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                auto items = nlohmann::ordered_json::array();
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (v[i]) items.push_back(i + 1);
                return items;
            } else if constexpr (std::is_same_v<T, std::vector<sdk::RangeEntry>>) {
                auto entries = nlohmann::ordered_json::array();
                for (const auto& e : v) entries.push_back({{"key", e.Key}, {"type", e.Type}, {"ids", e.Ids}});
                return entries;
            } else {
                return v;
            }
        },
        value);
}

}  // namespace

int main(int argc, char** argv) {
    for (int a = 1; a < argc; ++a) {
        nlohmann::ordered_json out;
        try {
            sdk::TcfEuV2 section(argv[a]);
            for (const auto& segment : section.Segments())
                for (const auto& field : segment->Fields()) out[field.Name] = ToJson(section.GetFieldValue(field.Name));
        } catch (const std::exception& e) {
            out = nlohmann::ordered_json{{"error", e.what()}};
        }
        std::puts(out.dump().c_str());
    }
    return 0;
}

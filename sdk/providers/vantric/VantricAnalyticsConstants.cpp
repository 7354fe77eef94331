/*
 * Turns the reason a rewarded ad was replaced into the text that analytics sends, from either the
 * enum value or its name. The name version parses first and then hands over to the enum version.
 */
#include "sdk/providers/vantric/VantricAnalyticsConstants.h"

#include "sdk/core/Quorlane.h"

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

namespace sdk {

std::string VantricAnalyticsConstants::GetReplacementReasonStringValue(AdReplacementType type) {
    switch (type) {
        case AdReplacementType::None:
            Quorlane::Logger().LogError("None replacement type");
            return "none";
        case AdReplacementType::NoFill:
            return "no_fill";
        case AdReplacementType::Revenue:
            return "higher_ecpm";
    }
    Quorlane::Logger().LogError(fmt::format("Unknown replacement type: {0}", static_cast<int>(type)));
    return "Unknown";
}

// A name that fails to parse is logged and gives "Unknown", while "NoFill" parses and comes back
// as "no_fill".
std::string VantricAnalyticsConstants::GetReplacementReasonStringValue(std::string_view typeName) {
    AdReplacementType type{};
    if (!engine::TryParseDefinedEnum(typeName, type)) {
        Quorlane::Logger().LogError(fmt::format("Unknown replacement type: {0}", typeName));
        return "Unknown";
    }
    return GetReplacementReasonStringValue(type);
}

}  // namespace sdk

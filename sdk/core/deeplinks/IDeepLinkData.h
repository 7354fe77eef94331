#pragma once
// The parameters of the link that opened the application (at start-up or later), as the deep-link
// services fill them: Activated once per link, Updated whenever the parameters change.

#include "sdk/core/json/JsonValue.h"
#include "sdk/core/json/ValueUtility.h"
#include "sdk/core/utils/Event.h"

#include "engine/text/EnumNames.h"

#include <string_view>

namespace sdk {

enum class DeepLinkType { Install = 0, Startup = 1, Foreground = 2 };

class IDeepLinkData {
public:
    virtual ~IDeepLinkData() = default;
    virtual Event<>& Activated() = 0;
    virtual Event<>& Updated() = 0;
    virtual DeepLinkType Type() const = 0;
    virtual bool IsActivated() const = 0;
    virtual const JsonObject& Data() const = 0;
    // The value under the key, or null.
    virtual JsonValue operator[](std::string_view key) const = 0;

    template <typename T>
    bool TryGetTypedValue(std::string_view key, T& value) const {
        return ValueUtility::TryGetTypedValue(Data(), key, value);
    }
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::DeepLinkType> {
    static constexpr engine::EnumEntry<sdk::DeepLinkType> Entries[] = {{sdk::DeepLinkType::Install, "Install"},
                                                                       {sdk::DeepLinkType::Startup, "Startup"},
                                                                       {sdk::DeepLinkType::Foreground, "Foreground"}};
};

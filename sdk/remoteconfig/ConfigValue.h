#pragma once
// One remote configuration value. Every value travels as text; the typed views read it by the
// invariant culture's rules and never fail: a text that does not read gives 0, false, no bytes
// or no member.

#include "engine/text/EnumNames.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : Value(text), StringValue(std::move(text)) {}
    // An object and its text form ("" for no object).
    ConfigValue(std::any value, std::string textForm) : Value(std::move(value)), StringValue(std::move(textForm)) {}

    std::any Value;
    std::string StringValue;

    const std::string& ToString() const { return StringValue; }

    bool BoolValue() const;
    std::int32_t IntValue() const;
    std::int64_t LongValue() const;
    // A "," is read as the decimal point.
    float FloatValue() const;
    double DoubleValue() const;
    // Standard Base64; a text that is not is logged and gives no bytes.
    std::vector<std::uint8_t> BytesValue() const;

    // The member named exactly by the text, or numbered by it (any number, member or not), or the
    // flags named in a comma-separated list.
    template <engine::NamedEnum E>
    std::optional<E> GetEnum() const;
};

template <engine::NamedEnum E>
std::optional<E> ConfigValue::GetEnum() const {
    E value{};
    if (engine::TryParseEnum(StringValue, value)) return value;
    if (StringValue.find(',') == std::string::npos) return std::nullopt;
    using U = std::underlying_type_t<E>;
    U flags{};
    std::size_t start = 0;
    while (start <= StringValue.size()) {
        std::size_t comma = StringValue.find(',', start);
        if (comma == std::string::npos) comma = StringValue.size();
        std::string part = StringValue.substr(start, comma - start);
        const auto b = part.find_first_not_of(' ');
        const auto e = part.find_last_not_of(' ');
        part = b == std::string::npos ? std::string() : part.substr(b, e - b + 1);
        E member{};
        if (!engine::TryParseDefinedEnum(part, member)) return std::nullopt;
        flags = static_cast<U>(flags | static_cast<U>(member));
        start = comma + 1;
    }
    return static_cast<E>(flags);
}

}  // namespace sdk

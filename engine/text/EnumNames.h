#pragma once
// Enumeration <-> name conversion for enums that are saved, logged or read from data by name.
// An enum opts in by specialising EnumNames with its table of {value, "Name"}; unknown values
// print as their number, and parsing also takes numeric text, as the game's saves expect.
//
//   template <> struct engine::EnumNames<game::EGoods> {
//       static constexpr engine::EnumEntry<game::EGoods> Entries[] = {
//           {game::EGoods::None, "None"}, {game::EGoods::Hay, "Hay"}, ...};
//   };

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialise per enumeration (see above). Left undefined on purpose.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::Entries[0].name } -> std::convertible_to<std::string_view>;
};

// The name of a defined value; empty when the value has no entry.
template <NamedEnum E>
constexpr std::string_view EnumNameOrEmpty(E value) {
    for (const auto& entry : EnumNames<E>::Entries)
        if (entry.value == value) return entry.name;
    return {};
}

// The name of the value, or its number when it has no entry (e.g. "7").
template <NamedEnum E>
std::string EnumName(E value) {
    std::string_view name = EnumNameOrEmpty(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

template <NamedEnum E>
constexpr bool IsDefinedEnum(E value) {
    return !EnumNameOrEmpty(value).empty();
}

// Exact (case-sensitive) name, or integer text ("12", "-1") of any value of the underlying type.
// Leaves `out` untouched and answers false on anything else.
template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
    for (const auto& entry : EnumNames<E>::Entries) {
        if (entry.name == text) {
            out = entry.value;
            return true;
        }
    }
    using U = std::underlying_type_t<E>;
    U number{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = static_cast<E>(number);
    return true;
}

// Like TryParseEnum, but numeric text must also name a defined value (for data that must
// refer to a real member).
template <NamedEnum E>
bool TryParseDefinedEnum(std::string_view text, E& out) {
    E value{};
    if (!TryParseEnum(text, value) || !IsDefinedEnum(value)) return false;
    out = value;
    return true;
}

}  // namespace engine

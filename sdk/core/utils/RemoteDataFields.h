#pragma once
// A remote data record's fields as a table: C++ has no reflection, so each record lists the fields
// the remote configuration fills (name, key override, kind and member). Only text, 32- and 64-bit
// integers, bool, float, double and enumerations can be listed.

#include "engine/text/EnumNames.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class IRemoteConfigData;

enum class RemoteFieldKind { Text, Int32, Int64, Bool, Float, Double, Enum };

// A value as the filler read it; enumerations travel as their text.
using RemoteFieldValue = std::variant<std::string, std::int32_t, std::int64_t, bool, float, double>;

// The member the text names exactly, or numbers, or the flags of a comma-separated list of names.
template <engine::NamedEnum E>
std::optional<E> ParseRemoteEnum(std::string_view text) {
    E value{};
    if (engine::TryParseEnum(text, value)) return value;
    if (text.find(',') == std::string_view::npos) return std::nullopt;
    using U = std::underlying_type_t<E>;
    U flags{};
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view part = text.substr(start, comma - start);
        const auto b = part.find_first_not_of(' ');
        const auto e = part.find_last_not_of(' ');
        part = b == std::string_view::npos ? std::string_view() : part.substr(b, e - b + 1);
        E member{};
        if (!engine::TryParseDefinedEnum(part, member)) return std::nullopt;
        flags = static_cast<U>(flags | static_cast<U>(member));
        start = comma + 1;
    }
    return static_cast<E>(flags);
}

struct RemoteField {
    std::string Name;
    // The key override; none (or an override without a key) reads the field's own name.
    std::optional<std::string> KeyOverride;
    RemoteFieldKind Kind = RemoteFieldKind::Text;
    // Stores a value of the field's kind (an enumeration's text: a text naming no member sets 0).
    std::function<void(IRemoteConfigData&, const RemoteFieldValue&)> Assign;
    // Enumerations only: stores the member the text names; false, leaving the field, when none.
    std::function<bool(IRemoteConfigData&, std::string_view)> TryAssignEnum;
    // The field's value now (an enumeration's as its member name, or its number).
    std::function<RemoteFieldValue(const IRemoteConfigData&)> Get;

    const std::string& Key() const { return KeyOverride ? *KeyOverride : Name; }
};

using RemoteFields = std::vector<RemoteField>;

// Builds the table of record R:  RemoteFieldTable<R>().Add("IsMagnetEnabled", &R::IsMagnetEnabled, "isMagnet")
template <typename R>
class RemoteFieldTable {
public:
    template <typename M>
    RemoteFieldTable& Add(std::string name, M R::*member, std::optional<std::string> key = std::nullopt) {
        RemoteField field{std::move(name), std::move(key), KindOf<M>(), {}, {}, {}};
        if constexpr (std::is_enum_v<M>) {
            field.Get = [member](const IRemoteConfigData& record) -> RemoteFieldValue {
                return engine::EnumName(Of(record).*member);
            };
            field.Assign = [member](IRemoteConfigData& record, const RemoteFieldValue& value) {
                const auto* text = std::get_if<std::string>(&value);
                Of(record).*member = text ? ParseRemoteEnum<M>(*text).value_or(M{}) : M{};
            };
            field.TryAssignEnum = [member](IRemoteConfigData& record, std::string_view text) {
                auto parsed = ParseRemoteEnum<M>(text);
                if (parsed) Of(record).*member = *parsed;
                return parsed.has_value();
            };
        } else {
            field.Get = [member](const IRemoteConfigData& record) -> RemoteFieldValue { return Of(record).*member; };
            field.Assign = [member](IRemoteConfigData& record, const RemoteFieldValue& value) {
                if (const auto* v = std::get_if<M>(&value)) Of(record).*member = *v;
            };
        }
        _fields.push_back(std::move(field));
        return *this;
    }

    RemoteFields Build() { return std::move(_fields); }
    operator RemoteFields() { return Build(); }

private:
    static R& Of(IRemoteConfigData& record) { return static_cast<R&>(record); }
    static const R& Of(const IRemoteConfigData& record) { return static_cast<const R&>(record); }

    template <typename M>
    static constexpr RemoteFieldKind KindOf() {
        if constexpr (std::is_same_v<M, std::string>)
            return RemoteFieldKind::Text;
        else if constexpr (std::is_same_v<M, std::int32_t>)
            return RemoteFieldKind::Int32;
        else if constexpr (std::is_same_v<M, std::int64_t>)
            return RemoteFieldKind::Int64;
        else if constexpr (std::is_same_v<M, bool>)
            return RemoteFieldKind::Bool;
        else if constexpr (std::is_same_v<M, float>)
            return RemoteFieldKind::Float;
        else if constexpr (std::is_same_v<M, double>)
            return RemoteFieldKind::Double;
        else if constexpr (engine::NamedEnum<M>)
            return RemoteFieldKind::Enum;
        else
            static_assert(sizeof(M) == 0, "only text, int32, int64, bool, float, double and named enumerations fill");
    }

    RemoteFields _fields;
};

}  // namespace sdk

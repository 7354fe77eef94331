/*
 * Converts between JSON text and JsonValue trees. Reading is a recursive descent over one cursor:
 * ReadValue looks at the next character and picks the object, array, string or word reader, and a
 * failure at any level makes the whole document fail with nullopt. Writing visits the value's
 * variant and appends to one shared output string, recursing through Write for nested items.
 * Strings are written as plain ASCII with escapes, which the reader turns back into UTF-8.
 */
#include "sdk/core/json/JsonUtility.h"

#include "sdk/core/json/ValueUtility.h"

#include "engine/text/utf16.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cstdint>

namespace sdk {
namespace {

// Characters that end a bare word. Anything else stays in the word, so "12abc" is taken whole and
// then fails as a number instead of leaving "abc" behind.
constexpr std::string_view WordBreak = " \t\n\r{}[],:\"";

// Single-use cursor over the text. It views the caller's characters without copying them, so they
// must outlive the reader. The object, array and string readers expect the cursor on their opening
// character and leave it just past the closing one.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    std::optional<JsonValue> ReadDocument() {
        auto value = ReadValue(0);
        if (!value) return std::nullopt;
        SkipWhitespace();
        // Only whitespace may follow the top-level value: "1 2" stops with the cursor on the "2"
        // and fails.
        if (_pos != _text.size()) return std::nullopt;
        return value;
    }

private:
    void SkipWhitespace() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++_pos;
        }
    }

    std::optional<JsonValue> ReadValue(int depth) {
        // The document starts at depth 0 and each object or array adds one. The limit bounds the
        // recursion, so very deep nesting ends as a failed read instead of using up the stack.
        if (depth > JsonUtility::MaxDepth) return std::nullopt;
        SkipWhitespace();
        if (_pos >= _text.size()) return std::nullopt;
        switch (_text[_pos]) {
            case '{':
                return ReadObject(depth);
            case '[':
                return ReadArray(depth);
            case '"': {
                auto s = ReadString();
                if (!s) return std::nullopt;
                return JsonValue(std::move(*s));
            }
            default:
                return ReadWord();
        }
    }

    std::optional<JsonValue> ReadObject(int depth) {
        ++_pos;  // '{'
        JsonObject object;
        SkipWhitespace();
        // The empty object is settled before the loop. Inside the loop a key is required, so a
        // trailing comma as in {"a":1,} fails.
        if (_pos < _text.size() && _text[_pos] == '}') {
            ++_pos;
            return JsonValue(std::move(object));
        }
        while (true) {
            SkipWhitespace();
            if (_pos >= _text.size() || _text[_pos] != '"') return std::nullopt;
            auto key = ReadString();
            if (!key) return std::nullopt;
            SkipWhitespace();
            if (_pos >= _text.size() || _text[_pos] != ':') return std::nullopt;
            ++_pos;
            auto value = ReadValue(depth + 1);
            if (!value) return std::nullopt;
            object.Set(std::move(*key), std::move(*value));
            SkipWhitespace();
            if (_pos >= _text.size()) return std::nullopt;
            if (_text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_text[_pos] == '}') {
                ++_pos;
                return JsonValue(std::move(object));
            }
            return std::nullopt;
        }
    }

    std::optional<JsonValue> ReadArray(int depth) {
        ++_pos;  // '['
        JsonArray array;
        SkipWhitespace();
        // As with objects, "[]" is handled ahead of the loop. In "[1,]" the value after the comma
        // starts at "]", which ReadWord sees as an empty word, and the read fails.
        if (_pos < _text.size() && _text[_pos] == ']') {
            ++_pos;
            return JsonValue(std::move(array));
        }
        while (true) {
            auto value = ReadValue(depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
            SkipWhitespace();
            if (_pos >= _text.size()) return std::nullopt;
            if (_text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_text[_pos] == ']') {
                ++_pos;
                return JsonValue(std::move(array));
            }
            return std::nullopt;
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits and moves the cursor only on success. "00e9" builds up as 0, 0, 14,
    // then 14 * 16 + 9 = 233; four digits reach at most 0xFFFF, which fits one UTF-16 unit.
    bool ReadHexUnit(char16_t& unit) {
        if (_pos + 4 > _text.size()) return false;
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = HexDigit(_text[_pos + k]);
            if (d < 0) return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
        _pos += 4;
        unit = static_cast<char16_t>(value);
        return true;
    }

    // Bytes outside escapes are copied as they are, so UTF-8 text passes through unchanged. An
    // unknown escape or a missing closing quote fails the read.
    std::optional<std::string> ReadString() {
        ++_pos;  // opening quote
        std::string out;
        while (_pos < _text.size()) {
            const char c = _text[_pos++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (_pos >= _text.size()) return std::nullopt;
            const char e = _text[_pos++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    char16_t units[2] = {};
                    std::size_t count = 1;
                    if (!ReadHexUnit(units[0])) return std::nullopt;
                    // A surrogate pair written as two escapes is one character; a lone
                    // surrogate reads as U+FFFD.
                    if (units[0] >= 0xD800 && units[0] <= 0xDBFF && _pos + 6 <= _text.size() && _text[_pos] == '\\' &&
                        _text[_pos + 1] == 'u') {
                        const std::size_t save = _pos;
                        _pos += 2;
                        if (ReadHexUnit(units[1]) && units[1] >= 0xDC00 && units[1] <= 0xDFFF) {
                            count = 2;
                        } else {
                            _pos = save;
                        }
                    }
                    out += engine::Utf16ToUtf8(std::u16string_view(units, count));
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;  // unterminated
    }

    // Reads what is neither a container nor a string: true, false, null or a number. The names are
    // case-sensitive, so "True" fails.
    std::optional<JsonValue> ReadWord() {
        const std::size_t start = _pos;
        while (_pos < _text.size() && WordBreak.find(_text[_pos]) == std::string_view::npos) ++_pos;
        const std::string_view word = _text.substr(start, _pos - start);
        // Empty when a separator or closing bracket stands where a value belongs, as in {"a":}.
        if (word.empty()) return std::nullopt;
        if (word == "true") return JsonValue(true);
        if (word == "false") return JsonValue(false);
        if (word == "null") return JsonValue();
        const char first = word.front();
        // A number starts with a minus or a digit: "-5" goes on, ".5" and "+5" stop here.
        if (first != '-' && (first < '0' || first > '9')) return std::nullopt;
        // "." (or an exponent) makes a float; other numbers are int32, widened to int64 rather
        // than losing a whole document to one large id or timestamp.
        if (word.find_first_of(".eE") != std::string_view::npos) {
            float value = 0;
            auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // The number must use up the whole word, so "1.5x" fails; so does a value outside the
            // float range.
            if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
            return JsonValue(value);
        }
        std::int64_t value = 0;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
        // 2147483647 still comes back as int32 and 2147483648 as int64. A whole number too large
        // for int64 has already failed above.
        if (value >= INT32_MIN && value <= INT32_MAX) return JsonValue(static_cast<std::int32_t>(value));
        return JsonValue(value);
    }

    std::string_view _text;
    std::size_t _pos = 0;
};

// Declared ahead because WriteVisitor calls it for nested items while its body needs the complete
// WriteVisitor.
void Write(const JsonValue& value, std::string& out);

// Bytes of multi-byte UTF-8 characters fall outside 32 to 126 whether char is signed or not, so
// such text takes the escaping path. Empty text counts as plain and is written as two quotes.
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126 && c != '"' && c != '\\'; });
}

void WriteString(std::string_view text, std::string& out) {
    out.push_back('"');
    // The usual key or value needs no escape: it goes out as it is, without a UTF-16 copy.
    if (IsPlainAscii(text)) {
        out += text;
        out.push_back('"');
        return;
    }
    // One \ufffd per bad byte: the same units the stable hash counts.
    for (char16_t unit : engine::Utf8ToUtf16(text, engine::Utf8Errors::PerByte)) {
        switch (unit) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (unit >= 32 && unit <= 126)
                    out.push_back(static_cast<char>(unit));
                else
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
        }
    }
    out.push_back('"');
}

// Appends the JSON form of whichever type the variant holds. It only adds to the referenced
// string, so nested calls continue the same text.
struct WriteVisitor {
    std::string& out;
    void operator()(std::monostate) const { out += "null"; }
    void operator()(bool v) const { out += v ? "true" : "false"; }
    // JSON has no character type, so a char becomes a one-character string.
    void operator()(char v) const { WriteString(std::string_view(&v, 1), out); }
    void operator()(std::int32_t v) const { out += std::to_string(v); }
    void operator()(std::int64_t v) const { out += std::to_string(v); }
    void operator()(std::uint64_t v) const { out += std::to_string(v); }
    void operator()(float v) const { out += ValueUtility::ToInvariantText(v); }
    void operator()(double v) const { out += ValueUtility::ToInvariantText(v); }
    void operator()(const std::string& v) const { WriteString(v, out); }
    void operator()(const JsonArray& v) const {
        out.push_back('[');
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out.push_back(',');
            Write(v[i], out);
        }
        out.push_back(']');
    }
    void operator()(const JsonObject& v) const {
        out.push_back('{');
        bool first = true;
        // Members go out in the object's own iteration order, so sorting the object beforehand
        // changes the text.
        for (const auto& [key, item] : v) {
            if (!first) out.push_back(',');
            first = false;
            WriteString(key, out);
            out.push_back(':');
            Write(item, out);
        }
        out.push_back('}');
    }
};

void Write(const JsonValue& value, std::string& out) {
    std::visit(WriteVisitor{out}, value.Raw());
}

}  // namespace

// An empty optional means the text was malformed; the text "null" succeeds and gives a null value.
std::optional<JsonValue> JsonUtility::Deserialize(std::string_view text) {
    return Reader(text).ReadDocument();
}

std::string JsonUtility::Serialize(const JsonValue& value) {
    std::string out;
    Write(value, out);
    return out;
}

void JsonUtility::SerializeTo(const JsonObject& object, std::string& out) {
    // Earlier content is dropped, so one buffer can serve many calls. Calling the visitor directly
    // spares wrapping the object in a JsonValue first.
    out.clear();
    WriteVisitor{out}(object);
}

// The result includes the surrounding quotes and can go straight into JSON text: a"b becomes
// "a\"b".
std::string JsonUtility::QuoteString(std::string_view text) {
    std::string out;
    WriteString(text, out);
    return out;
}

}  // namespace sdk

#pragma once
// A binary object stream of the old save file as plain data: classes with named members,
// rank-1 arrays, strings and primitive values, objects known by their id. Nothing here stands
// for a type of ours; the profile schema reads the tree by member name.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game::legacy {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// How a member's or an array element's value is written; only primitives are written inline.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
    std::string className;                           // SystemClass, Class
    std::string library;                             // Class
};

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Int32;
    std::int64_t integer = 0;  // integers, Boolean, Char (code point), ticks; UInt64 by its bits
    double real = 0.0;         // Single, Double
    std::string text;          // Decimal
    std::int32_t id = 0;       // Reference

    static Value Null() { return {}; }
    static Value Ref(std::int32_t id) {
        Value v;
        v.kind = Kind::Reference;
        v.id = id;
        return v;
    }
    static Value Int(PrimitiveType type, std::int64_t value) {
        Value v;
        v.kind = Kind::Primitive;
        v.type = type;
        v.integer = value;
        return v;
    }
    static Value Real(PrimitiveType type, double value) {
        Value v;
        v.kind = Kind::Primitive;
        v.type = type;
        v.real = value;
        return v;
    }
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    std::string name;     // Class: the recorded class name
    std::string library;  // Class: the recorded library name; empty for the system library
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    MemberType elementType;     // Array
    std::vector<Value> values;  // Class: one per member; Array: the elements
    std::string text;           // String
    // Written where it is first used rather than as a record of its own (value types).
    bool inlined = false;
};

struct Tree {
    std::map<std::int32_t, Object> objects;
    std::int32_t root = 0;
};

}  // namespace game::legacy

/*
 * Decodes a .NET binary-formatter stream into a flat table of objects keyed by id, with links
 * between objects held as reference values instead of pointers. One Parser makes a single forward
 * pass over the bytes, and each record handler leaves the read position just past what it
 * consumed. Records nested in a value position are read by recursion, so classes and arrays call
 * back into the record reader for their contents. Libraries and class layouts must come before the
 * records that use them, while references may point forward and are therefore checked only after
 * the end record. A malformed record throws, and the entry point at the bottom turns that into
 * false and a message.
 */
#include "core/save/legacy/NrbfReader.h"

#include <fmt/format.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace game::legacy {

namespace {

// The numbers are the record tags as they stand in the stream, so they must not be renumbered. The
// enum is unscoped so that a raw byte compares with a tag directly and the tags serve as case
// labels. Tags missing here, such as 18 to 20, end in the default case of ReadRecord.
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// Carries the error text from any depth of the recursion straight out to ReadNrbf, so the handlers
// need no error returns.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout of one class, kept so that later instances can reuse it. When typed is true,
// memberTypes runs parallel to memberNames; otherwise it is empty and must not be indexed.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    bool typed = false;
};

// What a value position held: a value, or a run of nulls (arrays only).
struct Item {
    // A single null is normally given with nulls at 0 and a value of kind Null, so a reader of
    // arrays has to look at both fields.
    Value value;
    std::size_t nulls = 0;
};

class Parser {
public:
    // The span, the name check and the tree are borrowed, so they must outlive the parser.
    Parser(std::span<const std::uint8_t> bytes, const ClassNameCheck& isAllowed, Tree& tree)
        : _bytes(bytes), _isAllowed(isAllowed), _tree(tree) {}

    void Run() {
        // Checked before anything is read, so the size limit also bounds the work and the storage
        // that follow from the input's length.
        if (_bytes.size() > NrbfLimits::MaxBytes)
            Fail(fmt::format("the stream is {} bytes, more than {}", _bytes.size(), NrbfLimits::MaxBytes));
        if (Byte() != SerializedStreamHeader) Fail("the stream does not start with a header record");
        // Only the id is known here; the root object may come anywhere in the stream, and Resolve
        // checks that it did.
        _tree.root = Int32();
        Int32();  // header id: unused by the format
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0) Fail(fmt::format("format version {}.{}, not 1.0", major, minor));
        // The loop ends only at an end record. A stream that stops without one fails in Byte, and
        // bytes after the end record are not read.
        for (;;) {
            const std::size_t at = _pos;
            const std::uint8_t type = Byte();
            if (type == MessageEnd) break;
            if (type == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            // These records mean something only inside a class or array. At the top level no slot
            // would receive their value, so they are refused before ReadRecord would accept them.
            if (type == MemberPrimitiveTyped || type == MemberReference || type == ObjectNull ||
                type == ObjectNullMultiple256 || type == ObjectNullMultiple)
                Fail(fmt::format("record {} at {} holds no object of its own", type, at));
            // Depth 0 marks a top-level record. Its returned reference is dropped, since the
            // object is already in the tree under its id.
            ReadRecord(type, at, 0);
        }
        Resolve();
    }

private:
    // Being noreturn, it can end a branch of a function that returns a value, as in ReadRecord and
    // ReadPrimitive.
    [[noreturn]] void Fail(const std::string& what) const { throw Malformed(what); }

    // Cannot wrap around, because _pos moves forward only after a check that the bytes are there
    // and so never passes the size.
    std::size_t Left() const { return _bytes.size() - _pos; }

    void Need(std::size_t n) const {
        // Compares with the bytes left instead of adding n to the position, so a huge n cannot
        // overflow the test.
        if (Left() < n) throw Malformed(fmt::format("the stream ends at {} inside a record", _bytes.size()));
    }

    std::uint8_t Byte() {
        Need(1);
        return _bytes[_pos++];
    }

    // Reads n bytes, lowest first, whatever the byte order of the machine. The bytes 2C 01 give
    // 0x2C + 0x01 * 256 = 300. With n at most 8 the shifts stay within 64 bits.
    std::uint64_t Unsigned(int n) {
        Need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(_bytes[_pos + i]) << (8 * i);
        _pos += static_cast<std::size_t>(n);
        return v;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }

    // A count or length: not negative, and at most what the bytes left can hold at `unit` bytes each.
    std::size_t Count(const char* what, std::size_t unit) {
        const std::size_t at = _pos;
        const std::int32_t n = Int32();
        if (n < 0) Fail(fmt::format("{} {} at {} is negative", what, n, at));
        // Dividing the bytes left avoids the overflow that multiplying n could bring. A unit of 0
        // skips the test, which null runs need: a few bytes may stand for a great many elements.
        if (unit != 0 && static_cast<std::size_t>(n) > Left() / unit)
            Fail(fmt::format("{} {} at {} is more than the {} bytes left can hold", what, n, at, Left()));
        return static_cast<std::size_t>(n);
    }

    // Length-prefixed UTF-8 text: the length in 7-bit groups, at most five bytes and below 2^31.
    std::string Text() {
        const std::size_t at = _pos;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = Byte();
            // The fifth group starts at bit 28, so only its low three bits fit below 2^31. The
            // same test refuses a continuation bit there, which is what ends the loop after five
            // bytes at most.
            if (i == 4 && b > 0x07) Fail(fmt::format("a text length at {} is 2^31 or more", at));
            // Groups come lowest first. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Must come before the string is built, since the copy below reads straight from the
        // buffer without going through Byte.
        if (length > Left())
            Fail(fmt::format("a text of {} bytes at {} is longer than the {} bytes left", length, at, Left()));
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return s;
    }

    // Guards the cast in Primitive, so only these codes become a PrimitiveType. The value 4 is a
    // gap in the range.
    static bool KnownPrimitive(std::uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

    PrimitiveType Primitive() {
        const std::size_t at = _pos;
        const std::uint8_t t = Byte();
        if (!KnownPrimitive(t)) Fail(fmt::format("unknown primitive type {} at {}", t, at));
        return static_cast<PrimitiveType>(t);
    }

    // The fewest bytes one element can take, used by ArrayLength to judge a declared length before
    // memory is reserved. Decimal counts as 1 because it is stored as text, whose length prefix
    // alone takes a byte. A new type narrower than eight bytes needs its own case, or valid arrays
    // would be refused.
    static std::size_t PrimitiveSize(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
            case PrimitiveType::Char:  // at least one byte
            case PrimitiveType::Decimal:
                return 1;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                return 2;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                return 4;
            default:
                return 8;
        }
    }

    Value ReadPrimitive(PrimitiveType t) {
        const std::size_t at = _pos;
        switch (t) {
            case PrimitiveType::Boolean: {
                const std::uint8_t b = Byte();
                if (b > 1) Fail(fmt::format("a boolean at {} is {}", at, b));
                return Value::Int(t, b);
            }
            case PrimitiveType::Byte:
                return Value::Int(t, Byte());
            case PrimitiveType::SByte:
                // The signed cast restores the sign before widening: the byte FF becomes -1 here,
                // but 255 in the Byte case above.
                return Value::Int(t, static_cast<std::int8_t>(Byte()));
            case PrimitiveType::Int16:
                return Value::Int(t, static_cast<std::int16_t>(Unsigned(2)));
            case PrimitiveType::UInt16:
                return Value::Int(t, static_cast<std::int64_t>(Unsigned(2)));
            case PrimitiveType::Int32:
                return Value::Int(t, static_cast<std::int32_t>(Unsigned(4)));
            case PrimitiveType::UInt32:
                // Goes to 64 bits without a signed 32-bit step, so FF FF FF FF stays 4294967295,
                // where the Int32 case gives -1.
                return Value::Int(t, static_cast<std::int64_t>(Unsigned(4)));
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                // The eight bytes are kept as they are, so a UInt64 of 2^63 or more appears
                // negative and has to be cast back by whoever reads it.
                return Value::Int(t, static_cast<std::int64_t>(Unsigned(8)));
            case PrimitiveType::Single: {
                const auto bits = static_cast<std::uint32_t>(Unsigned(4));
                float f;
                // Copying the bits is the defined way to reinterpret them; a pointer cast would
                // break the aliasing rules.
                std::memcpy(&f, &bits, sizeof f);
                return Value::Real(t, f);
            }
            case PrimitiveType::Double: {
                const std::uint64_t bits = Unsigned(8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return Value::Real(t, d);
            }
            case PrimitiveType::Char:
                return Value::Int(t, Utf8CodePoint());
            case PrimitiveType::Decimal: {
                // The digits stay as text, so nothing is lost to rounding. The integer part is
                // only a placeholder.
                Value v = Value::Int(t, 0);
                v.text = Text();
                return v;
            }
        }
        Fail(fmt::format("unknown primitive type at {}", at));
    }

    // The lead byte tells how many continuation bytes follow, and each of those adds six bits. For
    // E2 82 AC: 0x02, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    std::int64_t Utf8CodePoint() {
        const std::size_t at = _pos;
        const std::uint8_t b = Byte();
        int more = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) return b;
        if ((b & 0xE0) == 0xC0) {
            more = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            cp = b & 0x07;
        } else {
            Fail(fmt::format("a character at {} is not UTF-8", at));
        }
        for (int i = 0; i < more; ++i) {
            const std::uint8_t c = Byte();
            if ((c & 0xC0) != 0x80) Fail(fmt::format("a character at {} is not UTF-8", at));
            cp = (cp << 6) | (c & 0x3F);
        }
        return cp;
    }

    void ReadLibrary() {
        const std::size_t at = _pos;
        const std::int32_t id = Int32();
        std::string name = Text();
        // Insertion fails on an id already present, so a later record cannot change the library
        // behind classes already read.
        if (!_libraries.emplace(id, std::move(name)).second)
            Fail(fmt::format("library id {} at {} is used twice", id, at));
    }

    const std::string& Library(std::int32_t id, std::size_t at) const {
        const auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail(fmt::format("class at {} names library {}, which no record defined", at, id));
        return it->second;
    }

    // Reads the extra data that follows a kind byte. Kinds in the default branch have none, so
    // nothing is consumed for them; reading a byte too many or too few here would shift everything
    // after it.
    MemberType ReadTypeInfo(BinaryType kind) {
        MemberType t;
        t.kind = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = Primitive();
                break;
            case BinaryType::SystemClass:
                t.className = Text();
                break;
            case BinaryType::Class: {
                t.className = Text();
                const std::size_t at = _pos;
                t.library = Library(Int32(), at);
                break;
            }
            default:
                break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = _pos;
        const std::uint8_t b = Byte();
        if (b > 7) Fail(fmt::format("unknown member type {} at {}", b, at));
        return static_cast<BinaryType>(b);
    }

    Object& NewObject(std::int32_t id, std::size_t at, Object::Kind kind) {
        // Strings, arrays and classes share one id space, so a clash between different kinds is
        // caught too. The entry exists before its contents are read, which means a nested record
        // cannot take its parent's id.
        auto [it, added] = _tree.objects.try_emplace(id);
        if (!added) Fail(fmt::format("object id {} at {} is used twice", id, at));
        it->second.kind = kind;
        return it->second;
    }

    void CheckName(const std::string& name, std::size_t at) const {
        if (!_isAllowed(name)) Fail(fmt::format("class {} at {} is not one the profile is made of", name, at));
    }

    // A record in a value position (or at the top level): an object of its own gives a reference.
    Item ReadRecord(std::uint8_t type, std::size_t at, int depth) {
        // Bounds the native call stack, since each nested record adds several frames. Chains made
        // through references do not recurse here and are measured in Height.
        if (depth > NrbfLimits::MaxDepth)
            Fail(fmt::format("records at {} nest deeper than {}", at, NrbfLimits::MaxDepth));
        switch (type) {
            case ClassWithId: {
                const std::int32_t id = Int32();
                const std::int32_t metaId = Int32();
                // Only records that spell out their members enter _metas, so metaId must name one
                // of those and not another ClassWithId instance. The name needs no new check,
                // having passed when the layout was stored.
                const auto meta = _metas.find(metaId);
                if (meta == _metas.end())
                    Fail(fmt::format("class at {} repeats the members of {}, which is no class before it", at, metaId));
                ReadClass(id, at, meta->second, depth);
                return {Value::Ref(id)};
            }
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: {
                const std::int32_t id = Int32();
                ClassMeta meta;
                meta.name = Text();
                // A unit of 1 holds because each member name takes at least its length byte.
                const std::size_t count = Count("a member count", 1);
                for (std::size_t i = 0; i < count; ++i) meta.memberNames.push_back(Text());
                meta.typed = type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes;
                if (meta.typed) {
                    std::vector<BinaryType> kinds;
                    // The stream lists the kind bytes of all members first and their extra data
                    // afterwards, hence two passes. For an Int32 member followed by a string
                    // member the order is kind, kind, then the primitive code of the first.
                    for (std::size_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
                    for (BinaryType k : kinds) meta.memberTypes.push_back(ReadTypeInfo(k));
                }
                if (type == ClassWithMembers || type == ClassWithMembersAndTypes) {
                    const std::size_t libAt = _pos;
                    meta.library = Library(Int32(), libAt);
                }
                CheckName(meta.name, at);
                // Stored before the members are read, so a nested object of the same class can
                // already refer to this layout. ReadClass holds a reference into the map while
                // nested records add to it; std::unordered_map keeps such references valid through
                // a rehash, which not every container does.
                auto [it, added] = _metas.try_emplace(id, std::move(meta));
                if (!added) Fail(fmt::format("object id {} at {} is used twice", id, at));
                ReadClass(id, at, it->second, depth);
                return {Value::Ref(id)};
            }
            case BinaryObjectString: {
                const std::int32_t id = Int32();
                Object& o = NewObject(id, at, Object::Kind::String);
                o.text = Text();
                // Records whether the object stood inside another one's value position or at the
                // top level.
                o.inlined = depth > 0;
                return {Value::Ref(id)};
            }
            case BinaryArray:
                return ReadBinaryArray(at, depth);
            case ArraySinglePrimitive: {
                const std::int32_t id = Int32();
                const std::size_t lengthAt = _pos;
                // The length comes before the element type, so it can be checked against the bytes
                // left only once the type is known; ArrayLength does that below.
                const std::int32_t length = Int32();
                MemberType element;
                element.kind = BinaryType::Primitive;
                element.primitive = Primitive();
                ReadArrayElements(id, at, element, ArrayLength(length, lengthAt, element), depth);
                return {Value::Ref(id)};
            }
            case ArraySingleObject:
            case ArraySingleString: {
                const std::int32_t id = Int32();
                // Elements here may be null runs, so the bytes left give no bound. The slot limit
                // in ReadArrayElements takes that part.
                const std::size_t length = Count("an array length", 0);
                MemberType element;
                element.kind = type == ArraySingleObject ? BinaryType::Object : BinaryType::String;
                ReadArrayElements(id, at, element, length, depth);
                return {Value::Ref(id)};
            }
            case MemberPrimitiveTyped:
                return {ReadPrimitive(Primitive())};
            case MemberReference: {
                const std::int32_t id = Int32();
                // The target may come later in the stream, so the id is only noted, with its
                // position for the error text.
                _references.emplace_back(id, at);
                return {Value::Ref(id)};
            }
            case ObjectNull:
                return {Value::Null()};
            case ObjectNullMultiple256:
                return {Value::Null(), Byte()};
            case ObjectNullMultiple:
                return {Value::Null(), Count("a null count", 0)};
            case MethodCall:
            case MethodReturn:
                Fail(fmt::format("the stream holds a remote method call record at {}", at));
            default:
                Fail(fmt::format("unknown record type {} at {}", type, at));
        }
    }

    // A value position: a library record may stand before the record it serves.
    Item ReadValueRecord(int depth) {
        for (;;) {
            const std::size_t at = _pos;
            const std::uint8_t type = Byte();
            if (type == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (type == SerializedStreamHeader || type == MessageEnd)
                Fail(fmt::format("record {} at {} stands where a value belongs", type, at));
            // The one place where depth grows, so a record read through here counts as inlined.
            return ReadRecord(type, at, depth + 1);
        }
    }

    void ReadClass(std::int32_t id, std::size_t at, const ClassMeta& meta, int depth) {
        Object& o = NewObject(id, at, Object::Kind::Class);
        o.name = meta.name;
        o.library = meta.library;
        o.memberNames = meta.memberNames;
        o.memberTypes = meta.memberTypes;
        o.inlined = depth > 0;
        std::vector<Value> values;
        values.reserve(meta.memberNames.size());
        for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
            // The order of the tests matters, as memberTypes is empty for an untyped layout. A
            // member declared primitive is stored as bare bytes without a record tag, so reading a
            // record here would take its data for a tag.
            if (meta.typed && meta.memberTypes[i].kind == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(meta.memberTypes[i].primitive));
                continue;
            }
            const std::size_t valueAt = _pos;
            Item item = ReadValueRecord(depth);
            // A run covers several slots, whereas each member takes exactly one value. This keeps
            // values parallel to memberNames.
            if (item.nulls != 0) Fail(fmt::format("a run of nulls at {} stands for a member", valueAt));
            values.push_back(std::move(item.value));
        }
        // `o` may have moved while nested records were added.
        _tree.objects[id].values = std::move(values);
    }

    Item ReadBinaryArray(std::size_t at, int depth) {
        const std::int32_t id = Int32();
        const std::uint8_t shape = Byte();
        // Shape and rank are tested before the length, because other shapes carry more fields that
        // this reader does not consume.
        if (shape != 0)
            Fail(fmt::format("array at {} is not a single-dimensional zero-based one (shape {})", at, shape));
        const std::int32_t rank = Int32();
        if (rank != 1) Fail(fmt::format("array at {} has rank {}", at, rank));
        const std::size_t lengthAt = _pos;
        const std::int32_t length = Int32();
        // Element types are declarations only: each element's own class record is checked.
        const MemberType element = ReadTypeInfo(ReadBinaryType());
        ReadArrayElements(id, at, element, ArrayLength(length, lengthAt, element), depth);
        return {Value::Ref(id)};
    }

    // Primitive elements take their size each from the bytes left; others count against the slots.
    std::size_t ArrayLength(std::int32_t length, std::size_t at, const MemberType& element) const {
        if (length < 0) Fail(fmt::format("an array length {} at {} is negative", length, at));
        const auto n = static_cast<std::size_t>(length);
        // With 39 bytes left, an Int32 array may have at most 39 / 4 = 9 elements, so a length of
        // 10 is refused.
        if (element.kind == BinaryType::Primitive && n > Left() / PrimitiveSize(element.primitive))
            Fail(fmt::format("an array length {} at {} is more than the {} bytes left can hold", n, at, Left()));
        return n;
    }

    void ReadArrayElements(std::int32_t id, std::size_t at, const MemberType& element, std::size_t length, int depth) {
        // One budget for the whole stream, so many small arrays cannot add up past it. _slots
        // never exceeds the limit, which keeps the subtraction from wrapping.
        if (length > NrbfLimits::MaxArraySlots - _slots)
            Fail(fmt::format("array at {} would take the stream past {} array slots", at, NrbfLimits::MaxArraySlots));
        _slots += length;
        Object& o = NewObject(id, at, Object::Kind::Array);
        o.elementType = element;
        o.inlined = depth > 0;
        std::vector<Value> values;
        // A primitive length has already been checked against the bytes. Other lengths are only a
        // claim, so the reservation is capped by the bytes left, and null runs may make the vector
        // grow beyond it.
        values.reserve(element.kind == BinaryType::Primitive ? length : std::min<std::size_t>(length, Left()));
        while (values.size() < length) {
            if (element.kind == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(element.primitive));
                continue;
            }
            const std::size_t valueAt = _pos;
            Item item = ReadValueRecord(depth);
            // Turns a single null into a run of one, so the bounds test and the insert below
            // handle both forms.
            if (item.nulls == 0 && item.value.kind == Value::Kind::Null) item.nulls = 1;
            // The loop condition keeps the difference at 1 or more. In an array of 5 with 3 values
            // read, a run of 2 fits and a run of 3 fails.
            if (item.nulls > length - values.size())
                Fail(fmt::format("a run of {} nulls at {} runs past the array's end", item.nulls, valueAt));
            if (item.nulls != 0)
                values.insert(values.end(), item.nulls, Value::Null());
            else
                values.push_back(std::move(item.value));
        }
        _tree.objects[id].values = std::move(values);
    }

    // Every reference names an object; nothing holds itself; the graph is at most MaxDepth deep.
    void Resolve() {
        // Has to come before Height, which looks up each referenced id with at() and relies on it
        // being there.
        for (const auto& [id, at] : _references)
            if (!_tree.objects.count(id))
                Fail(fmt::format("reference at {} names object {}, which the stream lacks", at, id));
        if (!_tree.objects.count(_tree.root)) Fail(fmt::format("the root object {} is not in the stream", _tree.root));
        // The depth guard inside Height counts steps from the root, but a path that joins an
        // object already measured stops early there. The finished height includes that part, so it
        // is tested again here.
        if (Height(_tree.root, 0) > NrbfLimits::MaxDepth)
            Fail(fmt::format("objects nest deeper than {}", NrbfLimits::MaxDepth));
    }

    // The longest chain of references below an object: a string has 0, an array holding it 1, and
    // a class holding that array 2. Results are kept, so an object shared by many holders is
    // walked once.
    int Height(std::int32_t id, int depth) {
        if (depth > NrbfLimits::MaxDepth) Fail(fmt::format("objects nest deeper than {}", NrbfLimits::MaxDepth));
        const auto known = _heights.find(id);
        if (known != _heights.end()) {
            if (known->second < 0) Fail(fmt::format("object {} holds itself", id));
            return known->second;
        }
        // Marks the object as still being walked. Meeting the mark again means the path has come
        // back to it; without it, a cycle would recurse until the depth guard stopped it with a
        // less exact message.
        _heights[id] = -1;
        int height = 0;
        for (const Value& v : _tree.objects.at(id).values)
            if (v.kind == Value::Kind::Reference) height = std::max(height, Height(v.id, depth + 1) + 1);
        _heights[id] = height;
        return height;
    }

    std::span<const std::uint8_t> _bytes;
    const ClassNameCheck& _isAllowed;
    Tree& _tree;
    std::size_t _pos = 0;
    // Array slots claimed so far across the whole stream, null elements included.
    std::size_t _slots = 0;
    std::unordered_map<std::int32_t, std::string> _libraries;
    std::unordered_map<std::int32_t, ClassMeta> _metas;
    // Each referenced id with the position of its record.
    std::vector<std::pair<std::int32_t, std::size_t>> _references;
    // Finished heights by object id, or -1 while the object is on the current path.
    std::unordered_map<std::int32_t, int> _heights;
};

}  // namespace

bool ReadNrbf(std::span<const std::uint8_t> bytes, const ClassNameCheck& isAllowed, Tree& tree, std::string& error) {
    // Drops whatever the caller's tree held. After a failure it may contain the objects read up to
    // that point, so its contents count only when the result is true.
    tree = Tree{};
    try {
        Parser(bytes, isAllowed, tree).Run();
        return true;
    } catch (const Malformed& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        // A fixed text, since formatting a message could itself need memory.
        error = "the stream asks for more memory than there is";
    }
    return false;
}

}  // namespace game::legacy

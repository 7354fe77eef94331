/*
 * Turns an object tree into a byte stream by walking it breadth first from the root: each
 * reference met while an object is written puts its target in a queue, and the loop runs until
 * that queue is empty. Objects marked as inlined are the exception, written in full at their first
 * use. The set of written ids keeps an object from going out twice, and objects the root doesn't
 * lead to are left out. Class layouts and libraries are remembered as they go out, so later
 * records name them by id.
 */
#include "core/save/legacy/NrbfWriter.h"

#include <fmt/format.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace game::legacy {

namespace {

// Holds the output and bookkeeping of one stream. It keeps only a reference to the tree, which
// must outlive it and stay unchanged while Run works.
class Writer {
public:
    // Library ids start above the largest object id by magnitude, so the two can't collide: with
    // objects 1, 7 and -9 the first library gets 10.
    explicit Writer(const Tree& tree) : _tree(tree) {
        for (const auto& [id, object] : tree.objects) _nextLibrary = std::max(_nextLibrary, id < 0 ? -id : id);
        ++_nextLibrary;
    }

    std::vector<std::uint8_t> Run() {
        Byte(0);
        Int32(_tree.root);
        Int32(-1);
        Int32(1);
        Int32(0);
        // A root id that isn't in the tree fails in the first WriteObject, through Get.
        Queue(_tree.root);
        while (!_queue.empty()) {
            const std::int32_t id = _queue.front();
            _queue.pop_front();
            // An inlined object may have been written in place while its id waited here.
            if (!_written.count(id)) WriteObject(id);
        }
        Byte(11);
        // The buffer is moved out, so Run serves one call per Writer.
        return std::move(_out);
    }

private:
    [[noreturn]] static void Fail(const std::string& what) { throw std::invalid_argument(what); }

    const Object& Get(std::int32_t id) const {
        const auto it = _tree.objects.find(id);
        if (it == _tree.objects.end()) Fail(fmt::format("object {} is referred to but not in the tree", id));
        return it->second;
    }

    // Ids stay in the set after they leave the queue, so objects that refer to each other in a
    // circle are still queued once each.
    void Queue(std::int32_t id) {
        if (_queued.insert(id).second) _queue.push_back(id);
    }

    void Byte(std::uint8_t b) { _out.push_back(b); }
    // Low byte first: 0x0102 in two bytes goes out as 02 01.
    void Unsigned(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Int32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v), 4); }
    // The length counts bytes, not characters, and goes out seven bits at a time, low bits first,
    // with the top bit set while more follow. A length of 300 becomes AC 02. The do-while makes an
    // empty string still write its single zero byte.
    void Text(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            Byte(b);
        } while (n);
        _out.insert(_out.end(), s.begin(), s.end());
    }

    // Writes the bare value without its type, so the reader must already know the type from the
    // class or array record. A null or a value of another type would shift everything after it,
    // hence the check first.
    void Primitive(const Value& v, PrimitiveType type) {
        if (v.kind != Value::Kind::Primitive || v.type != type)
            Fail(fmt::format("a value of type {} stands where type {} belongs", static_cast<int>(v.type),
                             static_cast<int>(type)));
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                // Sign extension followed by keeping the low bytes gives two's complement, so -1
                // comes out as FF here and FF FF for Int16.
                Unsigned(static_cast<std::uint64_t>(v.integer), 1);
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                Unsigned(static_cast<std::uint64_t>(v.integer), 2);
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
                Unsigned(static_cast<std::uint64_t>(v.integer), 4);
                break;
            case PrimitiveType::Single: {
                // Narrowed to float before its bits are taken, as four bytes of the stored double
                // would be a different number.
                const auto f = static_cast<float>(v.real);
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                Unsigned(bits, 4);
                break;
            }
            case PrimitiveType::Double: {
                std::uint64_t bits;
                std::memcpy(&bits, &v.real, sizeof bits);
                Unsigned(bits, 8);
                break;
            }
            case PrimitiveType::Decimal:
                Text(v.text);
                break;
            case PrimitiveType::Char:
                Fail("characters are not written");
            // The types left are eight bytes wide: Int64, UInt64, TimeSpan and DateTime.
            default:
                Unsigned(static_cast<std::uint64_t>(v.integer), 8);
                break;
        }
    }

    // The first request for a name writes a library record on the spot; later ones only return the
    // id. A name must therefore be requested before the record that uses it has begun, which is
    // what Libraries is for.
    std::int32_t Library(const std::string& name) {
        const auto known = _libraries.find(name);
        if (known != _libraries.end()) return known->second;
        const std::int32_t id = _nextLibrary++;
        _libraries.emplace(name, id);
        Byte(12);
        Int32(id);
        Text(name);
        return id;
    }

    // Libraries go out before the record that names them.
    void Libraries(const Object& o) {
        if (!o.library.empty()) Library(o.library);
        for (const MemberType& t : o.memberTypes)
            if (t.kind == BinaryType::Class) Library(t.library);
        if (o.elementType.kind == BinaryType::Class) Library(o.elementType.library);
    }

    // Writes what a type needs beyond its kind byte. Strings, objects and arrays of them need
    // nothing more.
    void TypeInfo(const MemberType& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                Text(t.className);
                break;
            case BinaryType::Class:
                Text(t.className);
                // Only a lookup by now, since Libraries ran first; a new library record here would
                // land in the middle of the class or array record.
                Int32(Library(t.library));
                break;
            default:
                break;
        }
    }

    // Writes a value where its type isn't fixed by the layout, so a primitive carries its type
    // byte along.
    void Value_(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
                Byte(10);
                return;
            case Value::Kind::Primitive:
                Byte(8);
                Byte(static_cast<std::uint8_t>(v.type));
                Primitive(v, v.type);
                return;
            case Value::Kind::Reference: {
                const Object& target = Get(v.id);
                // Only the first use is written in place. Later uses fall through to a plain
                // reference, and Run skips the id they queue.
                if (target.inlined && !_written.count(v.id)) {
                    WriteObject(v.id);
                    return;
                }
                Byte(9);
                Int32(v.id);
                Queue(v.id);
                return;
            }
        }
    }

    void WriteObject(std::int32_t id) {
        const Object& o = Get(id);
        // Marked before the contents are written, so an inlined object that leads back to itself
        // gets a reference instead of endless recursion.
        _written.insert(id);
        switch (o.kind) {
            case Object::Kind::String:
                Byte(6);
                Int32(id);
                Text(o.text);
                return;
            case Object::Kind::Class:
                WriteClass(id, o);
                return;
            case Object::Kind::Array:
                WriteArray(id, o);
                return;
        }
    }

    void WriteClass(std::int32_t id, const Object& o) {
        // The loops below use one index for names, types and values, and the record stores a
        // single count for them.
        if (o.memberTypes.size() != o.memberNames.size() || o.values.size() != o.memberNames.size())
            Fail(fmt::format("class {} has {} names, {} types and {} values", o.name, o.memberNames.size(),
                             o.memberTypes.size(), o.values.size()));
        Libraries(o);
        // A repeated record takes the first one's member names and types: all must match.
        std::string key = o.name + '\n' + o.library;
        for (std::size_t i = 0; i < o.memberNames.size(); ++i) {
            const MemberType& t = o.memberTypes[i];
            key += fmt::format("\n{}:{}:{}:{}:{}", o.memberNames[i], static_cast<int>(t.kind),
                               static_cast<int>(t.primitive), t.className, t.library);
        }
        const auto seen = _metas.find(key);
        // The short form gives this object's id and the id of the earlier object whose record
        // holds the layout.
        if (seen != _metas.end()) {
            Byte(1);
            Int32(id);
            Int32(seen->second);
        } else {
            // Registered before the values go out, so an inlined object of the same class nested
            // in them can already use the short form.
            _metas.emplace(key, id);
            Byte(o.library.empty() ? 4 : 5);
            Int32(id);
            Text(o.name);
            Int32(static_cast<std::int32_t>(o.memberNames.size()));
            for (const std::string& name : o.memberNames) Text(name);
            // Two passes on purpose: the kind bytes of all members come first, then the extra type
            // details in the same order.
            for (const MemberType& t : o.memberTypes) Byte(static_cast<std::uint8_t>(t.kind));
            for (const MemberType& t : o.memberTypes) TypeInfo(t);
            if (!o.library.empty()) Int32(Library(o.library));
        }
        for (std::size_t i = 0; i < o.values.size(); ++i) {
            // Primitive members go out bare, since the layout above gives their types; the others
            // are records of their own.
            if (o.memberTypes[i].kind == BinaryType::Primitive)
                Primitive(o.values[i], o.memberTypes[i].primitive);
            else
                Value_(o.values[i]);
        }
    }

    // Picks the record by element kind: primitives are packed bare, objects and strings have short
    // records that imply the element type, and the rest spell it out.
    void WriteArray(std::int32_t id, const Object& o) {
        Libraries(o);
        const auto length = static_cast<std::int32_t>(o.values.size());
        const MemberType& element = o.elementType;
        if (element.kind == BinaryType::Primitive) {
            Byte(15);
            Int32(id);
            Int32(length);
            Byte(static_cast<std::uint8_t>(element.primitive));
            // No null can stand here: Primitive rejects it.
            for (const Value& v : o.values) Primitive(v, element.primitive);
            return;
        }
        if (element.kind == BinaryType::Object || element.kind == BinaryType::String) {
            Byte(element.kind == BinaryType::Object ? 16 : 17);
            Int32(id);
            Int32(length);
        } else {
            Byte(7);
            Int32(id);
            Byte(0);  // single-dimensional
            Int32(1);
            Int32(length);
            Byte(static_cast<std::uint8_t>(element.kind));
            TypeInfo(element);
        }
        // Nulls in a row are joined into one record, unlike in WriteClass, where each null member
        // gets its own. Three nulls become 13 and a count byte of 3; 300 don't fit a byte and
        // become 14 with a four-byte count.
        for (std::size_t i = 0; i < o.values.size();) {
            std::size_t nulls = 0;
            while (i + nulls < o.values.size() && o.values[i + nulls].kind == Value::Kind::Null) ++nulls;
            if (nulls == 0) {
                Value_(o.values[i++]);
                continue;
            }
            if (nulls == 1) {
                Byte(10);
            } else if (nulls < 256) {
                Byte(13);
                Byte(static_cast<std::uint8_t>(nulls));
            } else {
                Byte(14);
                Int32(static_cast<std::int32_t>(nulls));
            }
            i += nulls;
        }
    }

    const Tree& _tree;
    std::vector<std::uint8_t> _out;
    std::deque<std::int32_t> _queue;
    std::set<std::int32_t> _queued;
    std::set<std::int32_t> _written;
    std::map<std::string, std::int32_t> _libraries;
    // Layout key to the id of the first object written with that layout.
    std::map<std::string, std::int32_t> _metas;
    std::int32_t _nextLibrary = 1;
};

}  // namespace

// Each call uses a fresh Writer. If the tree can't be written the exception leaves with no partial
// output returned.
std::vector<std::uint8_t> WriteNrbf(const Tree& tree) {
    return Writer(tree).Run();
}

}  // namespace game::legacy

#pragma once
// The latest calls a desktop stand-in keeps, without allocating per call: their text lies in one
// buffer made once, their records (a `Record` with at least `Offset` and `Size`) in a ring of a
// fixed count. When either is full the oldest calls go first.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sdk {

template <typename Record>
class KeptCallText {
public:
    KeptCallText(std::size_t keptCalls, std::size_t keptText)
        : _text(std::max<std::size_t>(keptText, 1)), _records(std::max<std::size_t>(keptCalls, 1)) {}

    std::size_t Count() const { return _count; }
    bool Full() const { return _count == _records.size(); }
    // Age 0 is the oldest kept call.
    const Record& At(std::size_t age) const { return _records[(_first + age) % _records.size()]; }
    const char* Text(const Record& record) const { return _text.data() + record.Offset; }

    // Makes room for `size` bytes, dropping the oldest calls in the way, and returns where they go.
    std::size_t Reserve(std::size_t size) {
        if (size > _text.size()) {
            // Longer than the whole buffer (never in practice): a bigger one, the kept calls copied over.
            std::size_t kept = 0;
            for (std::size_t age = 0; age < _count; ++age) kept += At(age).Size;
            std::vector<char> text(std::max(2 * (kept + size), 2 * _text.size()));
            std::size_t write = 0;
            for (std::size_t age = 0; age < _count; ++age) {
                Record& record = _records[(_first + age) % _records.size()];
                std::copy_n(_text.begin() + static_cast<std::ptrdiff_t>(record.Offset), record.Size,
                            text.begin() + static_cast<std::ptrdiff_t>(write));
                record.Offset = write;
                write += record.Size;
            }
            _text = std::move(text);
            _write = write;
        }
        std::size_t at = _write;
        if (at + size > _text.size()) {
            // Back to the start. The calls from the write position on are the oldest: they go first.
            while (_count > 0 && At(0).Offset >= _write) DropOldest();
            at = 0;
        }
        // The calls in the way are the oldest ones left.
        while (_count > 0 && At(0).Offset < at + size && at < At(0).Offset + At(0).Size) DropOldest();
        return at;
    }
    // Where the bytes of a reserved record are written.
    char* Writable(const Record& record) { return _text.data() + record.Offset; }
    // Keeps a record whose bytes are written; the ring must not be full.
    void Keep(const Record& record) {
        _records[(_first + _count) % _records.size()] = record;
        ++_count;
        _write = record.Offset + record.Size;
    }
    void DropOldest() {
        _first = (_first + 1) % _records.size();
        --_count;
    }
    void Clear() {
        _first = 0;
        _count = 0;
        _write = 0;
    }

private:
    std::vector<char> _text;
    std::vector<Record> _records;
    std::size_t _first = 0;
    std::size_t _count = 0;
    std::size_t _write = 0;
};

}  // namespace sdk

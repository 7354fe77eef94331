#pragma once
// Turns a walk with MoveNext()/Current() (RectIterator, PerimeterIterator) into a range for
// range-for loops. Each begin() starts a fresh copy of the walk, so a range can be walked twice.

#include <cstddef>
#include <iterator>

namespace game {

template <typename Enumerator>
class EnumeratorRange {
public:
    struct Sentinel {};

    class Iterator {
    public:
        using value_type = decltype(std::declval<const Enumerator&>().Current());
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const Enumerator& e) : _e(e) { _done = !_e.MoveNext(); }
        value_type operator*() const { return _e.Current(); }
        Iterator& operator++() {
            _done = !_e.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return _done; }

    private:
        Enumerator _e{};
        bool _done = true;
    };

    explicit EnumeratorRange(Enumerator start) : _start(start) {}
    Iterator begin() const { return Iterator(_start); }
    Sentinel end() const { return {}; }

private:
    Enumerator _start;
};

}  // namespace game

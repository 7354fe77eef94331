#pragma once
// A counter with a base it resets to (ad retries, shows per session, shows per lifetime).

#include <string>

namespace sdk {

class EventCounter {
public:
    explicit EventCounter(int baseValue = 0) : _baseValue(baseValue), _count(baseValue) {}

    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }
    void Increment(int by = 1) { _count += by; }
    void Reset() { _count = _baseValue; }
    std::string CountString() const { return std::to_string(_count); }
    std::string ToString() const { return CountString(); }

private:
    int _baseValue;
    int _count;
};

}  // namespace sdk

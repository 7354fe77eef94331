#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

namespace engine::tween {

Sequence::Sequence() : Tween(0.0f) {
    SetEase(EEase::Linear);
}

void Sequence::Grow(float end) {
    _end = std::max(_end, end);
    _duration = _end;  // laid out before it runs
}

void Sequence::Add(float start, std::shared_ptr<Tween> tween) {
    if (!tween) return;
    tween->_inSequence = true;
    float full = tween->FullDuration();
    // An endless item would make the sequence endless; count one loop of it.
    float length = full < 0.0f ? tween->_delay + tween->_duration : full;
    _items.push_back(Item{start, std::move(tween), {}, false});
    Grow(start + length);
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    _lastStart = _end;
    Add(_end, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    Add(_lastStart, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float atPosition, std::shared_ptr<Tween> tween) {
    Add(std::max(atPosition, 0.0f), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Grow(_end + std::max(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::AppendCallback(Callback<void()> callback) {
    return InsertCallback(_end, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, Callback<void()> callback) {
    _items.push_back(Item{std::max(atPosition, 0.0f), nullptr, std::move(callback), false});
    Grow(atPosition);
    return *this;
}

void Sequence::OnStart() {
    for (auto& item : _items) {
        item.fired = false;
        if (item.tween) item.tween->Rewind();
    }
    _last = 0.0f;
}

// Latest items first, so an earlier item's start wins where two wrote the same thing.
void Sequence::ApplyStart() {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        it->fired = false;
        if (it->tween) it->tween->RewindToStart(true);
    }
    _last = 0.0f;
}

void Sequence::Apply(float eased) {
    float position = eased * _end;
    // A restart loop jumps back: the items start over.
    if (position < _last) {
        for (auto& item : _items) {
            item.fired = false;
            if (item.tween) item.tween->Rewind();
        }
    }
    _last = position;
    // Copy: a callback may append nothing, but it may kill the sequence.
    for (std::size_t i = 0; i < _items.size() && IsActive(); ++i) {
        Item& item = _items[i];
        if (item.tween) {
            if (position >= item.start) item.tween->Seek(position - item.start);
        } else if (!item.fired && position >= item.start) {
            item.fired = true;
            if (item.callback) item.callback();
        }
    }
}

}  // namespace engine::tween

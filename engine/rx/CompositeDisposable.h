#pragma once
// One owner's set of subscriptions, timers and other handles, released together on Dispose (or
// destruction). Anything added after Dispose is released at once, so late callbacks never leak.

#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine::rx {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable item);
    void Add(std::function<void()> onDispose);
    // Shared ownership of the item ends here; the item is disposed with the set.
    void Add(std::shared_ptr<IDisposable> item);

    // Releases everything, in the order added; the set stays disposed.
    void Dispose() override;
    // Releases everything but keeps the set usable, and its storage for the next adds.
    void Clear();
    // Room for `count` items, so adding up to that many after a Clear allocates nothing.
    void Reserve(std::size_t count) { _items.reserve(count); }

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }
    std::size_t Capacity() const { return _items.capacity(); }

private:
    void ReleaseAll();

    std::vector<Disposable> _items;
    bool _disposed = false;
};

}  // namespace engine::rx

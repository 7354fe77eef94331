#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace engine::rx {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable item) {
    if (_disposed) {
        item.Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void CompositeDisposable::Add(std::function<void()> onDispose) {
    Add(Disposable(std::move(onDispose)));
}

void CompositeDisposable::Add(std::shared_ptr<IDisposable> item) {
    if (!item) return;
    Add(Disposable([item = std::move(item)] { item->Dispose(); }));
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    ReleaseAll();
}

void CompositeDisposable::Clear() {
    ReleaseAll();
}

void CompositeDisposable::ReleaseAll() {
    // A release action may add to this set (or clear it again): work on a detached list.
    auto items = std::exchange(_items, {});
    for (auto& item : items) item.Dispose();
    // The emptied list's storage serves the next adds, unless a release action added meanwhile.
    items.clear();
    if (!_disposed && _items.empty()) _items.swap(items);
}

}  // namespace engine::rx

#pragma once
// Tweens and callbacks laid out on one timeline and run as a single tween: Append puts an item
// after everything so far, Join starts it with the last appended item, Insert at a given time.
// The sequence owns its items (they leave the manager's own list) and drives them by position,
// so advancing the sequence by t advances every item that far into its own timeline.

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

#include <memory>
#include <vector>

namespace engine::tween {

class Sequence final : public Tween {
public:
    Sequence();

    Sequence& Append(std::shared_ptr<Tween> tween);
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& Insert(float atPosition, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback<void()> callback);
    Sequence& InsertCallback(float atPosition, Callback<void()> callback);

    std::size_t ItemCount() const { return _items.size(); }

protected:
    void OnStart() override;
    void Apply(float eased) override;
    void ApplyStart() override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;  // null for a callback
        Callback<void()> callback;
        bool fired = false;
    };
    void Add(float start, std::shared_ptr<Tween> tween);
    void Grow(float end);

    std::vector<Item, pool::Allocator<Item>> _items;
    float _lastStart = 0.0f;
    float _end = 0.0f;
    float _last = 0.0f;  // timeline position applied last
};

}  // namespace engine::tween

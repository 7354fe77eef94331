/*
 * Advances registered tweens frame by frame. Outside an update, Add puts a tween straight into the
 * main list; during one it waits in a second list. That list is merged in once inactive and
 * sequence-held tweens have been swept out.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

int TweenManager::_tweenCapacity = TweenManager::DefaultTweenCapacity;
int TweenManager::_sequenceCapacity = TweenManager::DefaultSequenceCapacity;

void TweenManager::SetCapacity(int tweens, int sequences) {
    _tweenCapacity = std::max(tweens, 0);
    _sequenceCapacity = std::max(sequences, 0);
    Shared().Reserve();
}

int TweenManager::TweenCapacity() {
    return _tweenCapacity;
}

int TweenManager::SequenceCapacity() {
    return _sequenceCapacity;
}

TweenManager& TweenManager::Shared() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Reserve() {
    // Tweens and sequences share the same lists, so SetCapacity(200, 50) asks for 250 slots in
    // each; reserving less than a list already has does not shrink it.
    std::size_t total = static_cast<std::size_t>(_tweenCapacity) + static_cast<std::size_t>(_sequenceCapacity);
    _tweens.reserve(total);
    _pending.reserve(total);
    _running.reserve(total);
}

void TweenManager::Add(std::shared_ptr<tween::Tween> tween) {
    if (!tween) return;
    (_updating ? _pending : _tweens).push_back(std::move(tween));
}

void TweenManager::Update(float dt, float unscaledDt) {
    _updating = true;
    // Run over a copy: a callback may kill or add tweens.
    _running.assign(_tweens.begin(), _tweens.end());
    for (auto& t : _running) {
        // Checked per tween, since a callback earlier in this pass may have killed it.
        if (!t->IsActive() || t->_inSequence) continue;
        t->Advance(t->IsUnscaled() ? unscaledDt : dt);
    }
    _running.clear();
    _updating = false;
    // Tweens that joined a sequence after being added are dropped here too.
    std::erase_if(_tweens, [](const std::shared_ptr<tween::Tween>& t) { return !t->IsActive() || t->_inSequence; });
    for (auto& t : _pending) _tweens.push_back(std::move(t));
    _pending.clear();
}

void TweenManager::KillAll() {
    // Works on a copy, so a change to the lists made during Kill cannot invalidate the loop.
    auto all = _tweens;
    all.insert(all.end(), _pending.begin(), _pending.end());
    for (auto& t : all) t->Kill();
    _tweens.clear();
    _pending.clear();
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (auto& t : _tweens)
        if (t->IsActive() && !t->_inSequence) ++n;
    for (auto& t : _pending)
        if (t->IsActive() && !t->_inSequence) ++n;
    return n;
}

}  // namespace engine

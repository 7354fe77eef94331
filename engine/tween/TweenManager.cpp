#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

int TweenManager::_tweenCapacity = TweenManager::DefaultTweenCapacity;
int TweenManager::_sequenceCapacity = TweenManager::DefaultSequenceCapacity;

void TweenManager::SetCapacity(int tweens, int sequences) {
    _tweenCapacity = std::max(tweens, 0);
    _sequenceCapacity = std::max(sequences, 0);
}

int TweenManager::TweenCapacity() {
    return _tweenCapacity;
}

int TweenManager::SequenceCapacity() {
    return _sequenceCapacity;
}

}  // namespace engine

/*
 * Walks the queue in a circle, resuming after `_index`, and skips creatives marked as shown in the
 * preferences and remote ones while the device is offline. Taking a creative moves the index but
 * writes no mark: the caller reports the showing through MarkShown, and that mark holds the
 * creative back until the marks are cleared.
 */
#include "sdk/providers/crosspromo/AdsWaterfall.h"

#include "engine/platform/IPrefs.h"

#include <algorithm>

namespace sdk {

std::string AdsWaterfall::ShownKey(const PromotionModel& promotion) {
    return std::string(ShownKeyPrefix) + promotion.CreativeId + "_" + promotion.CreativeName;
}

// Must build the same text as ShownKey. The one buffer is rewritten even from const methods, so
// two threads must not call them at once.
std::string_view AdsWaterfall::KeyOf(const PromotionModel& promotion) const {
    _key.assign(ShownKeyPrefix).append(promotion.CreativeId).append("_").append(promotion.CreativeName);
    return _key;
}

AdsWaterfall::AdsWaterfall(engine::IPrefs& prefs, std::vector<PromotionModel> promotions,
                           std::function<bool()> isOnline)
    : _prefs(prefs), _queue(std::move(promotions)), _isOnline(std::move(isOnline)) {}

bool AdsWaterfall::IsShown(const PromotionModel& promotion) const {
    return _prefs.GetInt(KeyOf(promotion), 0) == 1;
}

bool AdsWaterfall::IsAcceptable(const PromotionModel& promotion) const {
    if (IsShown(promotion)) return false;
    return !promotion.IsRemote() || !_isOnline || _isOnline();
}

void AdsWaterfall::ClearShownMarks() {
    for (const auto& promotion : _queue) _prefs.SetInt(KeyOf(promotion), 0);
    _prefs.Save();
}

std::optional<PromotionModel> AdsWaterfall::GetNextItem() {
    if (const PromotionModel* next = Next()) return *next;
    return std::nullopt;
}

bool AdsWaterfall::GetNextItem(PromotionModel& into) {
    const PromotionModel* next = Next();
    if (next) into = *next;
    return next != nullptr;
}

const PromotionModel* AdsWaterfall::Next() {
    const int count = static_cast<int>(_queue.size());
    if (count == 0) return nullptr;
    // With nothing acceptable, the marks are cleared and the walk starts at the front; when what
    // is left is remote and the device offline, it still finds nothing.
    if (std::none_of(_queue.begin(), _queue.end(), [this](const auto& p) { return IsAcceptable(p); })) {
        ClearShownMarks();
        _index = -1;
    }
    // One full turn at most: from index 1 of 3 it tries 2, 0, then 1.
    for (int tries = 0; tries < count; ++tries) {
        ++_index;
        if (_index >= count) {
            // A new round: every creative may come again.
            _index = 0;
            ClearShownMarks();
        }
        if (IsAcceptable(_queue[_index])) return &_queue[_index];
    }
    _index = -1;
    return nullptr;
}

void AdsWaterfall::MarkShown(const PromotionModel& promotion) {
    _prefs.SetInt(KeyOf(promotion), 1);
    _prefs.Save();
}

void AdsWaterfall::RemoveItem(const PromotionModel& promotion) {
    auto it = std::find_if(_queue.begin(), _queue.end(), [&](const PromotionModel& p) {
        return p.CreativeId == promotion.CreativeId && p.CreativeName == promotion.CreativeName;
    });
    if (it == _queue.end()) return;
    const int removed = static_cast<int>(it - _queue.begin());
    _queue.erase(it);
    // The creative after the removed one keeps its turn.
    if (removed <= _index) --_index;
}

void AdsWaterfall::RefreshQueue(std::vector<PromotionModel> promotions) {
    _queue = std::move(promotions);
    if (_queue.empty()) {
        _index = -1;
        return;
    }
    // Index 4 with three new creatives becomes 1, so the walk goes on at 2.
    if (_index >= 0) _index %= static_cast<int>(_queue.size());
}

}  // namespace sdk

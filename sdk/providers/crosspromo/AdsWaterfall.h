#pragma once
// The order the cross-promotion creatives take turns in: each is shown once before any is shown
// again, and the marks of the shown ones live in the key-value store, so the turn survives
// restarts. A remote creative waits while the device is offline.

#include "sdk/providers/crosspromo/CrossPromoModels.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class IPrefs;
}

namespace sdk {

class IAdsQueue {
public:
    virtual ~IAdsQueue() = default;
    // The next creative to show; nothing when none can be shown now.
    virtual std::optional<PromotionModel> GetNextItem() = 0;
    // The same, copied into `into` so that its storage is reused; false (and `into` as it was)
    // when none can be shown now.
    virtual bool GetNextItem(PromotionModel& into) = 0;
    virtual void MarkShown(const PromotionModel& promotion) = 0;
    virtual void RemoveItem(const PromotionModel& promotion) = 0;
    virtual void RefreshQueue(std::vector<PromotionModel> promotions) = 0;
    virtual void ResetQueue() = 0;
    virtual std::size_t Count() const = 0;
};

class AdsWaterfall final : public IAdsQueue {
public:
    static constexpr std::string_view ShownKeyPrefix = "crosspromo_was_show_for_creative_";
    // "crosspromo_was_show_for_creative_" + CreativeId + "_" + CreativeName.
    static std::string ShownKey(const PromotionModel& promotion);

    // `isOnline` answers whether a remote creative can load now; none: always.
    AdsWaterfall(engine::IPrefs& prefs, std::vector<PromotionModel> promotions, std::function<bool()> isOnline = {});

    std::optional<PromotionModel> GetNextItem() override;
    bool GetNextItem(PromotionModel& into) override;
    void MarkShown(const PromotionModel& promotion) override;
    void RemoveItem(const PromotionModel& promotion) override;
    void RefreshQueue(std::vector<PromotionModel> promotions) override;
    void ResetQueue() override { _index = -1; }
    std::size_t Count() const override { return _queue.size(); }

    const std::vector<PromotionModel>& Queue() const { return _queue; }
    int Index() const { return _index; }
    bool IsShown(const PromotionModel& promotion) const;

private:
    bool IsAcceptable(const PromotionModel& promotion) const;
    // The creative whose turn it is, in the queue; none when none can be shown now.
    const PromotionModel* Next();
    void ClearShownMarks();
    // The shown key written into the kept buffer, valid until the next call.
    std::string_view KeyOf(const PromotionModel& promotion) const;

    engine::IPrefs& _prefs;
    mutable std::string _key;
    std::vector<PromotionModel> _queue;
    std::function<bool()> _isOnline;
    int _index = -1;
};

}  // namespace sdk

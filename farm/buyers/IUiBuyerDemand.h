#pragma once
// One demand bubble over a buyer, as the farm sees the interface's widget: an icon and an amount.

#include <string>

namespace game {

class IUiBuyerDemand {
public:
    virtual ~IUiBuyerDemand() = default;

    virtual void SetActive(bool state) = 0;
    // The goods' icon (GoodsData.Icon).
    virtual void SetIcon(const std::string& sprite) = 0;
    virtual void SetAmount(int amount) = 0;
};

}  // namespace game

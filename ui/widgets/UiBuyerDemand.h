#pragma once
// A buyer's demand bubble: an icon image and an amount written as a plain integer; shown or
// hidden with its object.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "farm/buyers/IUiBuyerDemand.h"

#include <string>

namespace game {

class UiBuyerDemand : public engine::Component, public IUiBuyerDemand {
public:
    using Interfaces = engine::di::Interfaces<IUiBuyerDemand>;

    void SetActive(bool state) override;
    void SetIcon(const std::string& sprite) override { _icon = sprite; }
    void SetAmount(int amount) override { _amountText = std::to_string(amount); }

    const std::string& Icon() const { return _icon; }
    const std::string& AmountText() const { return _amountText; }

private:
    std::string _icon;
    std::string _amountText;
};

}  // namespace game

#pragma once
// The purchase result notice of the main scene. It is placed and bound with the screens; it shows
// nothing yet.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"

namespace game {

class IUiPurchaseResult {
public:
    virtual ~IUiPurchaseResult() = default;
};

class UiPurchaseResult final : public engine::Component, public IUiPurchaseResult {
public:
    using Interfaces = engine::di::Interfaces<IUiPurchaseResult>;
};

}  // namespace game

#pragma once
// A market buyer as the queue sees it.

#include "farm/buyers/IBuyerController.h"

namespace game {

class IFarmerBackpack;

class IBuyerFacade {
public:
    virtual ~IBuyerFacade() = default;

    virtual void SetActive(bool state) = 0;
    virtual void MoveTo(glm::vec3 target) = 0;
    virtual void MoveByPath(const BuyerPath& path) = 0;
    virtual IFarmerBackpack& Backpack() = 0;
    virtual void PlayPushAnimation() = 0;
    virtual void PlayEmoji() = 0;
};

}  // namespace game

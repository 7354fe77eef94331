#pragma once
// One hint component in a scene (an arrow, a hand, a pulsing button...), serving one hint.

#include "core/config/ETutorialHint.h"

namespace game {

class ITutorialHint {
public:
    virtual ~ITutorialHint() = default;
    virtual ETutorialHint Type() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool isActive) = 0;
};

}  // namespace game

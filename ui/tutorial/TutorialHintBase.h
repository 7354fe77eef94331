#pragma once
// A scene component serving one hint. The base only stores the flag; each hint shows itself its
// own way.

#include "engine/core/Component.h"
#include "ui/tutorial/ITutorialHint.h"

namespace game {

class TutorialHintBase : public engine::Component, public ITutorialHint {
public:
    explicit TutorialHintBase(ETutorialHint type = ETutorialHint::None) : type(type) {}

    ETutorialHint Type() const override { return type; }
    bool IsActive() const override { return isActive; }
    void SetActive(bool on) override { isActive = on; }

    // Scene data: which hint this object serves.
    ETutorialHint type = ETutorialHint::None;

protected:
    bool isActive = false;
};

}  // namespace game

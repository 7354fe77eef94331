#pragma once
// A hint that shows or hides its object and loops an animation while it shows: enabling the
// object starts the loop, disabling or destroying it stops it.

#include "ui/tutorial/TutorialHintBase.h"

namespace game {

class TweenedHintBase : public TutorialHintBase {
public:
    using TutorialHintBase::TutorialHintBase;

    void SetActive(bool on) override;

protected:
    virtual void Tween() = 0;
    virtual void KillTween() = 0;

    void OnEnable() override { Tween(); }
    void OnDisable() override { KillTween(); }
    void OnDestroy() override { KillTween(); }
};

}  // namespace game

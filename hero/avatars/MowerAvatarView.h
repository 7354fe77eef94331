/*
 * Adds a hay trigger and two effect points to the common avatar view. The gathering methods read
 * and write the trigger directly, so the view keeps no copy of the radius or the force state that
 * could drift from it.
 */
#pragma once
// The mower and driver bodies: a gathering trigger and the points of the boost and smoke effects.

#include "hero/avatars/HeroAvatarView.h"

namespace game {

class HeroHayTrigger;

class MowerAvatarView final : public HeroAvatarView {
public:
    MowerAvatarView(EAvatar avatar, engine::Transform* moneyBillboardsSpawnPos, glm::vec3 moneyBillboardsSpawnOffset,
                    HeroHayTrigger* heroHayTrigger, engine::Transform* boostEffectPosition,
                    engine::Transform* smokeEffectPosition)
        : HeroAvatarView(avatar, moneyBillboardsSpawnPos, moneyBillboardsSpawnOffset),
          _heroHayTrigger(heroHayTrigger),
          _boostEffectPosition(boostEffectPosition),
          _smokeEffectPosition(smokeEffectPosition) {}

    HeroHayTrigger* GetHeroHayTrigger() const { return _heroHayTrigger; }
    engine::Transform* BoostEffectPosition() const { return _boostEffectPosition; }
    engine::Transform* SmokeEffectPosition() const { return _smokeEffectPosition; }
    bool ForceCollectState() const;
    float HayTriggerRadius() const;
    void SetHayTriggerRadius(float value);
    void SetForceCollectState(bool state);

private:
    // May be null, which the gathering methods check. The view does not delete it, so it must
    // outlive the view.
    HeroHayTrigger* _heroHayTrigger;
    // Handed out as stored, so a caller gets null if null was passed in.
    engine::Transform* _boostEffectPosition;
    engine::Transform* _smokeEffectPosition;
};

}  // namespace game

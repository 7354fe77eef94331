#pragma once
// A profile manager over one profile (a fresh one unless given): it keeps every save request,
// counts them by kind, and counts resets; it stores nothing.

#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"

#include <memory>
#include <vector>

namespace game::testing {

class FakeProfileManager final : public IGameProfileManager {
public:
    FakeProfileManager() = default;
    explicit FakeProfileManager(std::shared_ptr<GameProfile> p) : profile(std::move(p)) {}

    std::shared_ptr<GameProfile> GetGameProfile() const override { return profile; }
    void Save(bool forceInstant = false) override {
        saves.push_back(forceInstant);
        (forceInstant ? forced : throttled)++;
    }
    void ResetProfile() override { ++resets; }

    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    // Each request's forceInstant, in order.
    std::vector<bool> saves;
    int forced = 0;
    int throttled = 0;
    int resets = 0;
};

}  // namespace game::testing

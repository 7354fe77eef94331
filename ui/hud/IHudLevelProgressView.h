#pragma once
// The island's progress bar with its three stars and the "next island" banner.

namespace game {

class IHudLevelProgressView {
public:
    virtual ~IHudLevelProgressView() = default;
    virtual void SetProgressRate(float value) = 0;
    // Lights one star (indexes past the row are skipped).
    virtual void SetStarActive(int index) = 0;
    virtual void PlayNextLevel(bool isNextWorld) = 0;
    // Every star back to its reward look.
    virtual void ResetStars() = 0;
};

}  // namespace game

#pragma once
// One tile of the world map as its controller draws it.

namespace game {

class IMapIslandView {
public:
    virtual ~IMapIslandView() = default;
    virtual void SetIslandNumber(int number) = 0;
    virtual void SetActive_UnlockedImage(bool on) = 0;
    virtual void SetActive_LockedImage(bool on) = 0;
    virtual void SetActive_YouAreHere(bool on) = 0;
    virtual void SetStars(int count) = 0;
};

}  // namespace game

#pragma once
// A world-map tile's view: what it shows, kept until the map screen draws it.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "ui/map/IMapIslandView.h"

namespace game {

class MapIslandView final : public engine::Component, public IMapIslandView {
public:
    using Interfaces = engine::di::Interfaces<IMapIslandView>;

    void SetIslandNumber(int number) override { _number = number; }
    void SetActive_UnlockedImage(bool on) override { _unlocked = on; }
    void SetActive_LockedImage(bool on) override { _locked = on; }
    void SetActive_YouAreHere(bool on) override { _here = on; }
    void SetStars(int count) override { _stars = count; }

    int IslandNumber() const { return _number; }
    int Stars() const { return _stars; }
    bool UnlockedImage() const { return _unlocked; }
    bool LockedImage() const { return _locked; }
    bool YouAreHere() const { return _here; }

private:
    int _number = 0;
    int _stars = 0;
    bool _unlocked = false;
    bool _locked = false;
    bool _here = false;
};

}  // namespace game

#pragma once
// The island's progress bar and stars, made afresh with each island: it shows the island's own
// stars and saved progress, follows every progress change, and plays the "next island" banner
// when the island's first star is earned.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class IGcLevel;
class IHudLevelProgressView;

class HudLevelProgressController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    HudLevelProgressController(std::shared_ptr<IHudLevelProgressView> view, std::shared_ptr<IGcLevel> level);

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    int StarsShown() const { return _stars; }

private:
    void ShowStars(int stars);

    std::shared_ptr<IHudLevelProgressView> _view;
    std::shared_ptr<IGcLevel> _level;
    engine::rx::CompositeDisposable _subscriptions;
    int _stars = 0;
};

}  // namespace game

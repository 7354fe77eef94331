#pragma once
// Pulses the world map's travel button of the island that follows the current one while its hint
// is on: the entry for the current level names the button.

#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "ui/tutorial/TweenedHintBase.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Transform;
}
namespace engine::tween {
class Tween;
}

namespace game {

class GameProfile;

struct MapButtonHint {
    int ForLevel = 0;
    engine::Ref<engine::Transform> Button;
};

class MapTravelButtonHint final : public TweenedHintBase, public engine::di::IInjectable {
public:
    MapTravelButtonHint(ETutorialHint type, std::vector<MapButtonHint> entries, float duration, float scale);
    ~MapTravelButtonHint() override;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<GameProfile> profile) { _profile = std::move(profile); }

    // The button pulsing now, or null.
    engine::Transform* Pulsing() const { return _pulsing.Get(); }

protected:
    void Tween() override;
    void KillTween() override;

private:
    void Stop();

    std::vector<MapButtonHint> _entries;
    float _duration;
    float _scale;
    std::shared_ptr<GameProfile> _profile;
    engine::Ref<engine::Transform> _pulsing;
    glm::vec3 _startScale{1.0f};
    std::shared_ptr<engine::tween::Tween> _tween;
};

}  // namespace game

#pragma once
// The platform scene's camera rig: drives the platform, upgrade-and-shop and island virtual
// cameras. It sets their priorities (platform zone, upgrade and shop screens), follow targets,
// the island camera's distance (saw-count upgrade or avatar), damping (wheel-count upgrade) and
// look-ahead offset, and plays a short zoom when a boost is applied.

#include "world/camera/ICameraController.h"

#include "core/config/EAvatar.h"
#include "core/config/EBoost.h"
#include "core/config/EScreen.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

class GameProfile;
class IBuildingsZone;
struct BoostsConfig;
struct UpgradesConfig;

class CameraController final : public engine::Component, public ICameraController, public engine::di::IInjectable {
public:
    // Scene values.
    struct Settings {
        engine::Transform* upgradeHeroPosition = nullptr;
        engine::Transform* shopHeroPosition = nullptr;
        float tweenTargetAngle = 180.0f;
        float tweenDuration = 0.5f;
        engine::tween::EEase tweenEase = engine::tween::EEase::OutQuad;
        glm::vec2 lookDirOffset{0.0f};
        float distanceMin = 10.0f;
        float distanceMax = 16.0f;
        glm::vec3 dampingMin{0.0f};
        glm::vec3 dampingMax{0.0f};
        engine::VirtualCamera* platformCamera = nullptr;
        engine::VirtualCamera* upgradeShopCamera = nullptr;
        engine::VirtualCamera* islandCamera = nullptr;
        IBuildingsZone* zone = nullptr;
        float mowerIslandDistance = 8.0f;
    };
    // What it listens to; Inject fills it from the container.
    struct Sources {
        engine::Transform* hero = nullptr;
        engine::rx::Observable<EScreen> screen;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const UpgradesConfig> upgradesConfig;
        engine::rx::Observable<EBoost> onBoostApply;
        std::shared_ptr<const BoostsConfig> boostsConfig;
        std::function<float()> mainCameraYaw;   // degrees
        std::function<glm::vec2()> screenSize;  // pixels
        std::function<float()> deltaTime;       // scaled frame time
    };

    explicit CameraController(Settings settings) : _settings(settings) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Sources sources) { _sources = std::move(sources); }

    // ICameraController
    void SetPrevStateInvalid() override;

    // t of a level over an upgrade of levelCount levels, in [0, 1]; 0 when there is one level.
    static float LevelLerp(int level, int levelCount);
    // The island camera's tracked-object offset for the hero's facing; none when the screen has no
    // height (a minimised window), so the camera stays as it was.
    static std::optional<glm::vec3> LookAhead(const glm::vec2& lookDirOffset, const glm::vec2& screenSize,
                                              float cameraYaw, const glm::quat& heroRotation);

    bool IsBoostPlaying() const { return _isBoostPlaying; }
    // Runs the start sequence (Start does it; tests may call it directly).
    void Begin();
    // Per-frame: tweens, zoom and look-ahead (Update does it).
    void Step(float dt);

protected:
    void Start() override { Begin(); }
    void Update() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void ApplyAvatarDistance(EAvatar avatar);
    void BoostZoom();
    int LevelCount(int upgrade) const;

    Settings _settings;
    Sources _sources;
    engine::rx::CompositeDisposable _disposables;
    bool _isBoostPlaying = false;
    bool _begun = false;

    // Hero move on the upgrade and shop screens; Step advances it on the rig's frame time.
    std::shared_ptr<engine::tween::ValueTween> _heroTween;
    glm::vec3 _heroFromPos{0.0f}, _heroToPos{0.0f};
    glm::quat _heroFromRot{1, 0, 0, 0}, _heroToRot{1, 0, 0, 0};
    // Boost zoom: the sequence time runs forward then back (yoyo, two loops).
    float _zoomBase = 0.0f;
    float _zoomTime = 0.0f;
};

}  // namespace game

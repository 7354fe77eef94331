/*
 * Turns the hero's zone, the open screen, upgrade levels, the avatar and boosts into priorities
 * and settings for three virtual cameras. Begin subscribes once; from then on events set priority,
 * distance and damping, while Step advances what needs time: the hero's tween, the boost zoom and
 * the look-ahead. The sources must be in place, through Construct or Inject, before Begin runs.
 * Saw level, avatar and zoom all write the island camera's distance, and the last write stands.
 */
#include "game/camera/CameraController.h"

#include "core/config/BoostsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "farm/buildings/IBuildingsZone.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroPlacement.h"
#include "ui/IUiNavigator.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Positive degrees turn +z towards +x, so 90 faces +x. Inject's mainCameraYaw measures the same
// way, and LookAhead relies on the two agreeing.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
}  // namespace

float CameraController::LevelLerp(int level, int levelCount) {
    // One level (or none) has no range to lerp over: the first value, never 0/0.
    if (levelCount <= 1) return 0.0f;
    // The divisor is the last level's index: with 11 levels, level 5 gives 0.5 and level 10 gives
    // 1. Levels beyond that stay at 1.
    return std::clamp(static_cast<float>(level) / static_cast<float>(levelCount - 1), 0.0f, 1.0f);
}

// The hero's forward goes into the camera's yaw frame, is scaled there per axis, then returns to
// the world and on into the hero's own frame. With lookDirOffset (0.9, 2.2), k = 1 and camera yaw
// 0, a hero facing +z gets (0, 0, 2.2) and one facing +x gets (0, 0, 0.9).
std::optional<glm::vec3> CameraController::LookAhead(const glm::vec2& lookDirOffset, const glm::vec2& screenSize,
                                                     float cameraYaw, const glm::quat& heroRotation) {
    if (!(screenSize.y > 0.0f)) return std::nullopt;
    // Only the sideways reach follows the screen's shape: 1080 by 1920 gives k = 1, 1920 by 1080
    // about 3.16.
    float k = (screenSize.x / screenSize.y) / 0.5625f;
    glm::quat r = Yaw(cameraYaw);
    glm::vec3 f = glm::inverse(r) * (heroRotation * glm::vec3(0, 0, 1));
    glm::vec3 o(lookDirOffset.x * k, 0.0f, lookDirOffset.y);
    glm::vec3 p = r * glm::vec3(f.x * o.x, f.y * 0.0f, f.z * o.z);
    return glm::inverse(heroRotation) * p;
}

// A missing config or upgrade counts as 0 levels, for which LevelLerp returns 0 and the camera
// gets its minimum setting.
int CameraController::LevelCount(int upgrade) const {
    if (!_sources.upgradesConfig) return 0;
    auto it = _sources.upgradesConfig->Upgrades.find(static_cast<EUpgrade>(upgrade));
    return it == _sources.upgradesConfig->Upgrades.end() ? 0 : static_cast<int>(it->second.Levels.size());
}

void CameraController::SetPrevStateInvalid() {
    for (engine::VirtualCamera* cam : {_settings.platformCamera, _settings.upgradeShopCamera, _settings.islandCamera})
        if (cam) cam->SetPreviousStateInvalid();
}

void CameraController::Begin() {
    // A second call, such as Start after a direct one, would subscribe everything twice.
    if (_begun) return;
    _begun = true;
    engine::VirtualCamera* island = _settings.islandCamera;
    // Every camera follows the hero and cuts to it instead of damping from its last pose.
    for (engine::VirtualCamera* cam : {_settings.platformCamera, _settings.upgradeShopCamera, _settings.islandCamera})
        if (cam) cam->SetFollow(_sources.hero);
    SetPrevStateInvalid();
    // The platform camera takes over while the hero is in the platform zone.
    if (_settings.zone && _settings.platformCamera)
        _settings.zone->IsHeroInside()
            .Subscribe([this](bool inside) { _settings.platformCamera->SetPriority(inside ? 10 : 0); })
            .AddTo(_disposables);
    // The upgrade and shop screens take their camera and turn the hero at its spot.
    _sources.screen
        .Subscribe([this](EScreen screen) {
            bool upgradeOrShop = screen == EScreen::Upgrade || screen == EScreen::Shop;
            // 100 outranks the platform camera's 10, which outranks the island camera's standing 5
            // from CameraRigPrefab. Dropping to 0 hands the view back to whichever of those
            // applies.
            if (_settings.upgradeShopCamera) _settings.upgradeShopCamera->SetPriority(upgradeOrShop ? 100 : 0);
            // Leaving these screens only releases the camera: the hero is not moved back, and a
            // tween under way goes on in Step.
            if (!upgradeOrShop || !_sources.hero) return;
            engine::Transform* spot =
                screen == EScreen::Upgrade ? _settings.upgradeHeroPosition : _settings.shopHeroPosition;
            _heroFromPos = _sources.hero->Position();
            _heroFromRot = _sources.hero->Rotation();
            // Without a spot both ends are the same position, so the hero only turns in place.
            _heroToPos = spot ? spot->Position() : _heroFromPos;
            _heroToRot = Yaw(_settings.tweenTargetAngle);
            _heroTween =
                engine::tween::New<engine::tween::ValueTween>(0.0f, 1.0f, _settings.tweenDuration, [this](float t) {
                    _sources.hero->SetPositionAndRotation(glm::mix(_heroFromPos, _heroToPos, t),
                                                          glm::slerp(_heroFromRot, _heroToRot, t));
                });
            _heroTween->SetEase(_settings.tweenEase);
        })
        .AddTo(_disposables);
    if (_sources.gameProfile) {
        GameProfile& profile = *_sources.gameProfile;
        // More saws pull the island camera back.
        if (auto it = profile.Upgrades.find(EUpgrade::SawCount); it != profile.Upgrades.end() && it->second)
            it->second
                ->Subscribe([this, island](int level) {
                    float t = LevelLerp(level, LevelCount(static_cast<int>(EUpgrade::SawCount)));
                    if (island)
                        island->SetCameraDistance(_settings.distanceMin +
                                                  t * (_settings.distanceMax - _settings.distanceMin));
                })
                .AddTo(_disposables);
        // The wheel count sets the island camera's damping.
        if (auto it = profile.Upgrades.find(EUpgrade::WheelCount); it != profile.Upgrades.end() && it->second)
            it->second
                ->Subscribe([this, island](int level) {
                    // dampingMin belongs to the lowest level and need not be the smaller number:
                    // the rig sets 0.35 there and 0.15 at the top for x.
                    float t = LevelLerp(level, LevelCount(static_cast<int>(EUpgrade::WheelCount)));
                    if (island)
                        island->SetDamping(_settings.dampingMin + t * (_settings.dampingMax - _settings.dampingMin));
                })
                .AddTo(_disposables);
    }
    _sources.onBoostApply.Subscribe([this] { BoostZoom(); }).AddTo(_disposables);
    // An avatar change resets the island distance: the mower's own, the nearest for the others.
    if (_sources.gameProfile) {
        ApplyAvatarDistance(_sources.gameProfile->AcitveAvatar.Value());
        _sources.gameProfile->AcitveAvatar.Subscribe([this](EAvatar avatar) { ApplyAvatarDistance(avatar); })
            .AddTo(_disposables);
    }
}

void CameraController::ApplyAvatarDistance(EAvatar avatar) {
    if (_settings.islandCamera)
        _settings.islandCamera->SetCameraDistance(avatar == EAvatar::Mower ? _settings.mowerIslandDistance
                                                                           : _settings.distanceMin);
}

// A boost applied during a zoom is ignored; restarting would take a half-zoomed distance as the
// base to return to. The config is checked here because Step dereferences it unchecked while the
// zoom plays.
void CameraController::BoostZoom() {
    if (_isBoostPlaying || !_settings.islandCamera || !_sources.boostsConfig) return;
    _isBoostPlaying = true;
    _zoomBase = _settings.islandCamera->CameraDistance();
    _zoomTime = 0.0f;
}

void CameraController::Update() {
    Step(_sources.deltaTime ? _sources.deltaTime() : 0.0f);
}

void CameraController::Step(float dt) {
    if (_heroTween && _sources.hero) _heroTween->Advance(dt);

    if (_isBoostPlaying && _settings.islandCamera) {
        const BoostsConfig& b = *_sources.boostsConfig;
        float inD = std::max(b.CameraInDuration, 0.0f);
        float outD = std::max(b.CameraOutDuration, 0.0f);
        float total = inD + outD;
        _zoomTime += dt;
        // The sequence lasts twice the total, there and back. Zero durations end it here, before s
        // / total could divide by zero.
        if (total <= 0.0f || _zoomTime >= 2.0f * total) {
            _settings.islandCamera->SetCameraDistance(_zoomBase);
            _isBoostPlaying = false;
        } else {
            // Forward, then back to the start (two loops in yoyo), eased over the whole sequence.
            float s = _zoomTime < total ? _zoomTime : 2.0f * total - _zoomTime;
            // With in 0.2, out 0.3, multipliers 0.8 and 1.2 and base 10, time 0.75 gives s = 0.25
            // and e = 0.25: one sixth of the way from 8 to 12, about 8.67.
            float e = engine::tween::Evaluate(engine::tween::EEase::InOutSine, s / total) * total;
            float dIn = _zoomBase * b.CameraInDistanceMultiplier;
            float dOut = _zoomBase * b.CameraOutDistanceMultiplier;
            // The legs run base to dIn, then dIn to dOut; a leg of zero length is skipped rather
            // than divided by.
            float d = (e < inD && inD > 0) ? _zoomBase + (dIn - _zoomBase) * (e / inD)
                                           : (outD > 0 ? dIn + (dOut - dIn) * ((e - inD) / outD) : dIn);
            _settings.islandCamera->SetCameraDistance(d);
        }
    }

    if (_settings.islandCamera && _sources.hero && _sources.screenSize) {
        float yaw = _sources.mainCameraYaw ? _sources.mainCameraYaw() : 0.0f;
        if (auto offset = LookAhead(_settings.lookDirOffset, _sources.screenSize(), yaw, _sources.hero->Rotation()))
            _settings.islandCamera->SetTrackedObjectOffset(*offset);
    }
}

// The profile, configs and functions given to Construct are kept and filled only when empty. The
// hero, boost and screen sources are replaced whenever the container has their service.
void CameraController::Inject(engine::di::Resolver& resolver) {
    Sources s = _sources;
    if (auto hero = resolver.TryResolve<IHeroPlacement>()) s.hero = &hero->Transform();
    if (!s.gameProfile) s.gameProfile = resolver.TryResolve<GameProfile>();
    if (!s.upgradesConfig) s.upgradesConfig = resolver.TryResolve<UpgradesConfig>();
    if (!s.boostsConfig) s.boostsConfig = resolver.TryResolve<BoostsConfig>();
    if (auto boosts = resolver.TryResolve<IBoostsManager>()) s.onBoostApply = boosts->OnBoostApply();
    if (auto navigator = resolver.TryResolve<IUiNavigator>()) s.screen = navigator->Screen().AsObservable();
    engine::Application* app = engine::Application::Current();
    if (app && !s.deltaTime) s.deltaTime = [app] { return app->GetTime().DeltaTime(); };
    if (app && !s.screenSize)
        s.screenSize = [app] {
            engine::Renderer* r = engine::Renderer::Of(*app);
            return r ? glm::vec2(r->FrameSize()) : glm::vec2(0.0f);
        };
    if (app && !s.mainCameraYaw)
        s.mainCameraYaw = [app] {
            engine::Renderer* r = engine::Renderer::Of(*app);
            if (!r) return 0.0f;
            glm::vec3 f = r->MainCamera().Forward();
            // A camera looking straight up or down has almost no horizontal forward, so its yaw
            // counts as 0.
            return (f.x * f.x + f.z * f.z) < 1e-12f ? 0.0f : glm::degrees(std::atan2(f.x, f.z));
        };
    _sources = std::move(s);
}

}  // namespace game

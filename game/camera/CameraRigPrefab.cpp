#include "game/camera/CameraRigPrefab.h"

#include "game/camera/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"

namespace game {

namespace {
engine::VirtualCamera& Cam(engine::GameObject& rig, const char* name, float pitch, float yaw, float distance,
                           int priority) {
    auto& go = rig.CreateChild(name);
    go.GetTransform().SetEulerAngles({pitch, yaw, 0});
    auto& cam = go.AddComponent<engine::VirtualCamera>();
    cam.SetCameraDistance(distance);
    cam.SetPriority(priority);
    return cam;
}
}  // namespace

engine::GameObject& CameraRigPrefab::Build(engine::Scene& scene, IBuildingsZone* platformZone) {
    auto& rig = scene.CreateGameObject(Name);
    CameraController::Settings s;
    s.platformCamera = &Cam(rig, "PlatformCamera", 48, 0, 16, 0);
    s.upgradeShopCamera = &Cam(rig, "UpgradeShopCamera", 22, 180, 6, 0);
    s.islandCamera = &Cam(rig, "IslandCamera", 52, 0, 13, IslandPriority);
    s.upgradeShopCamera->SetTrackedObjectOffset({0, 0.8f, 0});
    auto& upgradeSpot = rig.CreateChild("UpgradeHeroPosition");
    auto& shopSpot = rig.CreateChild("ShopHeroPosition");
    s.upgradeHeroPosition = &upgradeSpot.GetTransform();
    s.shopHeroPosition = &shopSpot.GetTransform();
    // The hero is turned where he stands in the building's zone: a spot left at the origin would
    // carry him out of the zone, which closes the screen it opened.
    auto placeAtZone = [&scene](engine::GameObject& spot, const char* building) {
        engine::GameObject* root = scene.Find(building, true);
        engine::Transform* zone = root ? root->GetTransform().Find("Zone") : nullptr;
        if (!zone) return;
        glm::vec3 at = zone->Position();
        at.y = 0.0f;
        spot.GetTransform().SetPosition(at);
    };
    placeAtZone(upgradeSpot, "Building_Upgrade");
    placeAtZone(shopSpot, "Building_Shop");
    s.tweenTargetAngle = 180;
    s.tweenDuration = 0.45f;
    s.tweenEase = engine::tween::EEase::OutQuad;
    s.lookDirOffset = {0.9f, 2.2f};
    s.distanceMin = 13;
    s.distanceMax = 19;
    s.dampingMin = {0.35f, 0.35f, 0.45f};
    s.dampingMax = {0.15f, 0.15f, 0.25f};  // more wheels, faster vehicle: the camera keeps up
    s.zone = platformZone;
    // Until the wheel-count level says otherwise.
    s.islandCamera->SetDamping(s.dampingMin);
    s.platformCamera->SetDamping(s.dampingMin);
    s.mowerIslandDistance = 10;
    rig.AddComponent<CameraController>(s);
    return rig;
}

}  // namespace game

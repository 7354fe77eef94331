/*
 * Start runs the whole setup in one pass: platform light and water off, colours chosen and
 * applied, upload started, switch subscribed last. The upload is a pair, BeginUpload and
 * EndUpload, tied by _uploading, and either the routine or OnDestroy may close it. Whichever comes
 * first restores the camera, and the later call finds the flag down and does nothing.
 */
#include "world/hub/IslandController.h"

#include "world/hub/WaterSurface.h"

#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineHandle.h"
#include "engine/di/Resolver.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

void IslandController::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<Features>(), resolver.Resolve<GameProfile>(),
              resolver.TryResolveId<Environment>("Platform"), resolver.TryResolveId<Environment>("Island"));
}

void IslandController::Construct(std::shared_ptr<Features> features, std::shared_ptr<GameProfile> profile,
                                 std::shared_ptr<Environment> platform, std::shared_ptr<Environment> island) {
    _features = std::move(features);
    _gameProfile = std::move(profile);
    _platformEnvironment = std::move(platform);
    _islandEnvironment = std::move(island);
}

void IslandController::Start() {
    if (_platformEnvironment) {
        if (auto* light = _platformEnvironment->Light.Get()) light->SetActive(false);
        if (auto* water = _platformEnvironment->WaterPlane.Get()) water->SetActive(false);
    }
    // Without a profile the world counts as 1, which is odd, so the water's own colours show.
    // World 4 gives 4 % 2 == 0 and the alternative ones. The choice is made once here and does not
    // follow later changes of the world number.
    _applied = ColoursFor(_gameProfile ? _gameProfile->WorldNumber.Value() : 1, _own, _alternative);
    if (_islandEnvironment)
        if (auto* plane = _islandEnvironment->WaterPlane.Get())
            if (auto* surface = plane->GetComponent<WaterSurface>()) surface->SetColours(_applied);
    StartRoutine(Upload());
    // Everything that must work without the switch is already done above, so a missing feature
    // table or entry just leaves the plane as it was.
    if (!_features || !_islandEnvironment) return;
    auto entry = _features->State.find(EFeature::WaterPlane);
    if (entry == _features->State.end() || !entry->second) return;
    _subscriptions.Add(entry->second->Subscribe([this](bool on) {
        if (auto* water = _islandEnvironment->WaterPlane.Get()) water->SetActive(on);
    }));
}

void IslandController::OnDestroy() {
    _subscriptions.Dispose();
    // The routine stops with the component: the camera must not stay culling nothing.
    EndUpload();
}

glm::mat4 IslandController::UploadCullingMatrix(const glm::mat4& view) {
    // The shift puts a point d ahead of the camera at depth d + 49999.5, and the box keeps depths
    // 0.001 to 99999. So d may run from about -49999.5 to 49999.5, and meshes behind the camera
    // pass as well.
    return glm::ortho(-99999.0f, 99999.0f, -99999.0f, 99999.0f, 0.001f, 99999.0f) *
           glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -49999.5f)) * view;
}

engine::Routine IslandController::Upload() {
    BeginUpload();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    EndUpload();
}

void IslandController::BeginUpload() {
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    // A second start would save the occlusion flag already switched off and lose the camera's real
    // setting. Without a renderer _uploading stays false, so EndUpload has nothing to undo.
    if (!renderer || _uploading) return;
    _uploading = true;
    engine::Camera& camera = renderer->MainCamera();
    renderer->SetLodSelection(false);
    _savedOcclusionCulling = camera.UseOcclusionCulling();
    camera.SetUseOcclusionCulling(false);
    camera.SetCullingMatrix(UploadCullingMatrix(camera.View()));
}

void IslandController::EndUpload() {
    if (!_uploading) return;
    _uploading = false;
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    if (!renderer) return;
    engine::Camera& camera = renderer->MainCamera();
    camera.SetUseOcclusionCulling(_savedOcclusionCulling);
    camera.ResetCullingMatrix();
    renderer->SetLodSelection(true);
}

}  // namespace game

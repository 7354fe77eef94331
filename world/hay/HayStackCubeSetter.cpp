/*
 * Keeps one drawn cube in step with the count of hay: Setup derives the vertical squash, then the
 * object's size, position, material values and active state from it. The full and endless flags
 * are stored apart and meet in UpdateFullState, which alone decides whether the blink runs. The
 * blink writes the alpha of the full colour from a LateUpdate hook. SetCube has to come before the
 * material setters, which do nothing without a drawer.
 */
#include "world/hay/HayStackCubeSetter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "world/hay/HayRendererAssets.h"
#include "world/hay/HayStackLayout.h"

#include <algorithm>

namespace game {

void HayStackCubeSetter::Inject(engine::di::Resolver& resolver) {
    _hayConfig = resolver.TryResolve<HayConfig>();
}

HayStackCubeSetter::HayStackCubeSetter() : HayStackCubeSetter(Settings{}) {}

// Every hay piece is made from the one generated bale, so its bounds are the hay's size.
HayStackCubeSetter::HayStackCubeSetter(Settings settings)
    : _settings(std::move(settings)), _originalHaySize(HayRendererAssets::HaySize()), _haySize(_originalHaySize) {}

void HayStackCubeSetter::OnEnable() {
    _onEnabled.OnNext(this);
}

// Stops the tween directly, not through KillTween, so the drawer is not touched during teardown.
void HayStackCubeSetter::OnDestroy() {
    _tween.Kill();
}

bool HayStackCubeSetter::IsActive() const {
    return GetGameObject().ActiveInHierarchy();
}

glm::vec3 HayStackCubeSetter::StackSize() const {
    return GetTransform().LossyScale();
}

// One instance is enough, since the whole block of hay is a single scaled mesh. Alpha starts at 0,
// which means no tint.
void HayStackCubeSetter::SetCube(engine::InstancedMeshRenderer& cube) {
    _cube = engine::Ref<engine::InstancedMeshRenderer>(&cube);
    cube.Instances().assign(1, engine::MeshInstance{});
    cube.PropertyBlock().SetColor(PropName_FullColor, glm::vec4(glm::vec3(_settings.FullColor), 0.0f));
}

// The layer size is ignored; only the count sets the scale.
float HayStackCubeSetter::CalcCubeScaleY(glm::ivec3, int n) const {
    return HayStackLayout::CalcCubeScaleY(n, _settings.ScaleY, _settings.ScaleYheight);
}

// With the default settings n = 100 gives scaleY 0.5, so a bale 0.4 high becomes 0.2, and 4 layers
// make a cube 0.8 high placed at y = 0.4. Half the height lifts a mesh centred on its object onto
// the parent's origin.
void HayStackCubeSetter::Setup(glm::ivec3 size, int n) {
    const float scaleY = CalcCubeScaleY(size, n);
    _hayScale = glm::vec3(1.0f, scaleY, 1.0f);
    _haySize = glm::vec3(_originalHaySize.x, _originalHaySize.y * scaleY, _originalHaySize.z);

    engine::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(_haySize.x * size.x, _haySize.y * size.y, _haySize.z * size.z));
    t.SetLocalPosition(glm::vec3(0.0f, _haySize.y * size.y / 2.0f, 0.0f));
    if (auto* cube = _cube.Get()) {
        cube->PropertyBlock().SetVector(PropName_Size, glm::vec4(glm::vec3(size), 0.0f));
        // The shader value takes the scaled size of one hay, not the (1, scaleY, 1) ratio that
        // HayScale() returns.
        cube->PropertyBlock().SetVector(PropName_HayScale, glm::vec4(_haySize, 0.0f));
    }
    // Any zero dimension hides the cube. This comes last so that whatever reacts to the activation
    // reads finished sizes.
    GetGameObject().SetActive(std::min({size.x, size.y, size.z}) > 0);
}

void HayStackCubeSetter::SetTexture(std::shared_ptr<engine::Texture3D> texture) {
    if (auto* cube = _cube.Get()) cube->PropertyBlock().SetTexture(PropName_HaysTex, std::move(texture));
}

void HayStackCubeSetter::SetFullState(bool full) {
    _isFullState = full;
    UpdateFullState();
}

void HayStackCubeSetter::SetInfiniteTrunkState(bool infinite) {
    _infiniteTrunkState = infinite;
    UpdateFullState();
}

// Clears the tint first in every case, so a repeated call with the same flags restarts the blink
// from its beginning.
void HayStackCubeSetter::UpdateFullState() {
    KillTween();
    if (_isFullState && !_infiniteTrunkState) RestartTween();
}

void HayStackCubeSetter::KillTween() {
    _tween.Kill();
    SetFullAlpha(0.0f);
}

void HayStackCubeSetter::RestartTween() {
    KillTween();
    _tween.Start(_settings.TweenDuration, HayStackViewTween::EaseByName(_settings.TweenEase), true);
    // The hook is attached once and survives KillTween; StepTween returns early while nothing
    // runs.
    if (!_tweenHook.IsAttached())
        _tweenHook = GetApplication().AddStageHook(engine::FrameStage::LateUpdate, [this] { StepTween(); });
}

void HayStackCubeSetter::StepTween() {
    if (!_tween.IsRunning()) return;
    // With the default maximum of 0.55, a tween value of 0.5 gives alpha 0.275.
    SetFullAlpha(_settings.TweenAlphaMax * _tween.Advance(GetApplication().GetTime().DeltaTime()));
}

float HayStackCubeSetter::FullAlpha() const {
    auto* cube = _cube.Get();
    const glm::vec4* c = cube ? cube->PropertyBlock().GetVector(PropName_FullColor) : nullptr;
    return c ? c->a : 0.0f;
}

// Colour comes from the settings each time, but their own alpha is never used.
void HayStackCubeSetter::SetFullAlpha(float alpha) {
    if (auto* cube = _cube.Get())
        cube->PropertyBlock().SetColor(PropName_FullColor, glm::vec4(glm::vec3(_settings.FullColor), alpha));
}

}  // namespace game

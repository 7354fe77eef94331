#pragma once
// Sizes the voxel cube of a carried stack's full layers and sets its material values ("_HaysTex",
// "_Size", "_HayScale", "_FullColor"); blinks "_FullColor" while the trunk is full and not
// endless. Lives on the cube's own object, which is active only while a full layer exists.

#include "core/config/HayConfig.h"
#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/Subject.h"
#include "world/hay/HayStackViewTween.h"
#include "world/hay/IHayStackCubeSetter.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

class HayStackCubeSetter final : public engine::Component, public engine::di::IInjectable, public IHayStackCubeSetter {
public:
    static constexpr const char* PropName_Size = "_Size";
    static constexpr const char* PropName_HayScale = "_HayScale";
    static constexpr const char* PropName_FullColor = "_FullColor";
    static constexpr const char* PropName_HaysTex = "_HaysTex";

    // Editor data of one cube.
    struct Settings {
        glm::vec2 ScaleY{1.0f, 0.5f};           // (a, b): largest and smallest vertical hay scale
        glm::vec2 ScaleYheight{10.0f, 100.0f};  // (h0, h1): counts between which a shrinks to b
        glm::vec4 FullColor{1.0f, 0.3f, 0.2f, 0.0f};
        float TweenAlphaMax = 0.55f;
        float TweenDuration = 0.35f;  // seconds per half period
        std::string TweenEase = "InOutSine";
    };

    HayStackCubeSetter();
    explicit HayStackCubeSetter(Settings settings);

    void Inject(engine::di::Resolver& resolver) override;

    engine::rx::Observable<IHayStackCubeSetter*> OnEnabled() const override { return _onEnabled; }
    bool IsActive() const override;
    glm::vec3 StackSize() const override;
    glm::vec3 OrigHaySize() const override { return _originalHaySize; }
    glm::vec3 HaySize() const override { return _haySize; }
    glm::vec3 HayScale() const override { return _hayScale; }
    void Setup(glm::ivec3 size, int n) override;
    void SetTexture(std::shared_ptr<engine::Texture3D> texture) override;
    void SetFullState(bool full) override;
    void SetInfiniteTrunkState(bool infinite) override;
    float CalcCubeScaleY(glm::ivec3 size, int n) const override;

    // Nothing in the game calls these; kept for the editor's tuning.
    void KillTween();
    void RestartTween();

    // The cube's drawer (on the same object); set when the cube is built.
    void SetCube(engine::InstancedMeshRenderer& cube);
    engine::InstancedMeshRenderer* Cube() const { return _cube.Get(); }
    float FullAlpha() const;
    bool IsBlinking() const { return _tween.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The blink steps in the tween stage, like every tween, whether the cube shows or not.
    void StepTween();
    void UpdateFullState();
    void SetFullAlpha(float alpha);

    Settings _settings;
    engine::Ref<engine::InstancedMeshRenderer> _cube;
    std::shared_ptr<const HayConfig> _hayConfig;
    glm::vec3 _originalHaySize{1.0f};
    HayStackViewTween _tween;
    bool _infiniteTrunkState = false;
    bool _isFullState = false;
    engine::rx::Subject<IHayStackCubeSetter*> _onEnabled;
    glm::vec3 _haySize{1.0f};
    glm::vec3 _hayScale{1.0f};
    engine::HookHandle _tweenHook;
};

}  // namespace game

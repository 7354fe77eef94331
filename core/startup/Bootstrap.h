#pragma once
// Sets the process-wide engine settings once, in the project context's initialize step: frame
// rate, gravity matching the hay jump, a one-frame pre-warm of the particle effects, tween
// capacity and the haptics defaults.

#include "core/config/EditorConfig.h"
#include "core/config/HayConfig.h"
#include "core/config/PreInitConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifetimeToken.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Application;
class Transform;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class Bootstrap final : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;
    // Identifier of the empty object made for the pre-warm alone.
    static constexpr const char* ParentId = "Bootstrap";

    static constexpr int TargetFrameRate = 60;
    static constexpr int TweenCapacity = 5000;
    static constexpr int SequenceCapacity = 2500;
    static constexpr int LightPulseDuration = 30;
    static constexpr int LightPulseAmplitude = 80;
    // Where pre-warmed effects play: far outside any island.
    static constexpr glm::vec3 PrewarmPosition{-100.0f, 0.0f, -100.0f};

    explicit Bootstrap(engine::di::Resolver& resolver);
    // `parent` is an empty object made for the pre-warm alone.
    Bootstrap(engine::Application& app, engine::Transform& parent, std::shared_ptr<const PreInitConfig> preInit,
              std::shared_ptr<const EditorConfig> editor, std::shared_ptr<const HayConfig> hay);
    ~Bootstrap();

    void Initialize() override;

    // Down times 2 h / (t / 2)^2: a piece thrown up at the matching speed rises JumpHeight in
    // half of JumpTime.
    static glm::vec3 GravityFor(const HayConfig& hay);

    // Effects placed by the pre-warm that are still alive (empty again one frame later).
    const std::vector<engine::Ref<engine::GameObject>>& Prewarmed() const { return _prewarmed; }

private:
    void PrewarmParticles();
    engine::Routine DestroyPrewarmedNextFrame();

    engine::Application& _app;
    engine::Ref<engine::Transform> _parent;
    std::shared_ptr<const PreInitConfig> _preInit;
    std::shared_ptr<const EditorConfig> _editor;  // bound for the editor; not read here
    std::shared_ptr<const HayConfig> _hay;
    std::vector<engine::Ref<engine::GameObject>> _prewarmed;
    engine::LifetimeToken _lifetime;
};

}  // namespace game

#pragma once
// Draws a carried hay stack on its vehicle: a box of hay slots filled layer by layer. Full
// layers are one cube reading a small 3D texture (one voxel per hay); the layer being filled is
// made of real pooled pieces; new hay flies into its slot on an arc that follows the vehicle.
// Owns the slots, the voxel texture, the top layer and the flights; the cube setter sizes the cube.

#include "core/config/EGrass.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/HayConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Callback.h"
#include "world/hay/Hay.h"
#include "world/hay/HayStackCubeSetter.h"
#include "world/hay/HayStackLayout.h"
#include "world/hay/IHayStackView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Texture3D;
class Transform;
}  // namespace engine

namespace engine::tween {
class ValueTween;
}

namespace game {

class IHayPropBlocks;

class HayStackView final : public engine::Component, public engine::di::IInjectable, public IHayStackView {
public:
    // Editor data of one view.
    struct Settings {
        float HayMaxSpeed = 18.0f;         // world units per second a flight may reach
        float HayMaxUnloadHeight = 13.0f;  // world height cap of the unload position
        int MaxLevelCapacity = 64;         // layers the voxel texture holds
        int MaxVisibleHayCapacity = 600;   // highest slot a flight or placement aims at
        glm::ivec2 BaseSizeInt{3, 2};      // hay per layer along x and z
    };

    struct Collaborators {
        std::shared_ptr<Hay::Pool> hayPool;  // the platform scene's pool, which the island hub hands on
        std::shared_ptr<const HayConfig> hayConfig;
        std::shared_ptr<const GrassTypesConfig> grassTypesConfig;
        std::shared_ptr<IHayPropBlocks> hayPropBlocks;
    };

    HayStackView();
    explicit HayStackView(Settings settings);
    ~HayStackView() override;

    // Builds the view's children under its object: "Hays" (the top layer's parent) and "Cube"
    // (the cube setter and its drawer). Returns the view added to `object`.
    static HayStackView& Create(engine::GameObject& object, const Settings& settings,
                                const HayStackCubeSetter::Settings& cube);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators deps);
    void SetParts(engine::Transform& haysParent, HayStackCubeSetter& cubeSetter);

    // --- IHayStackView
    engine::rx::Observable<IHayStackView*> OnEnabled() const override { return _onEnabled; }
    HayStackCubeSetter* CubeSetter() const { return _cubeSetter.Get(); }
    bool IsActive() const override;
    glm::vec3 GetHayUnloadPos(int n) const override;
    glm::vec3 CalcHayStackTopPosition(int n) const override;
    void SetupHayStackCube(int collected, const std::vector<EGrass>& types) override;
    void StartLoadAnimation(Hay& hay, int index, engine::tween::Callback<void()> done) override;
    bool TryUnloadHay(Hay*& hay) override;
    void Load(EGrass type, int index) override;
    void Load(Hay& hay, int index) override;
    void SetFullState(bool full) override;
    void SetInfiniteTrunkState(bool infinite) override;
    void RedrawTopLayer() override;

    // --- Inspection
    const std::shared_ptr<engine::Texture3D>& Texture() const { return _texture; }
    int TopLayerCount() const { return static_cast<int>(_topLayer.size()); }
    int FlightCount() const { return static_cast<int>(_flights.size()); }
    bool IsStarted() const { return _isStarted; }
    const HayStackLayout& Layout() const { return _layout; }
    // Relative to the view; flights and placements aim at min(index, MaxVisibleHayCapacity).
    glm::vec3 LocalStackPos(int index, const glm::vec3& haySize) const;
    engine::Transform* HaysParent() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Flight {
        engine::Ref<Hay> hay;
        glm::vec3 start{0.0f};
        glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 startScale{1.0f};
        glm::vec3 endScale{1.0f};
        glm::vec3 offset{0.0f};
        float height = 0.0f;
        int index = 0;
        // Progress 0 to 1; a tween of the tween layer, so it runs while the view is hidden
        // (an avatar switch mid-flight).
        std::shared_ptr<engine::tween::ValueTween> tween;
        engine::tween::Callback<void()> done;
    };

    void EnsureTexture();
    void SetTexturePixel(int index, const glm::vec4& colour);
    glm::vec4 HayColorOf(EGrass type) const;
    void StepFlight(Flight& flight, float t);
    void Land(Flight& flight);
    void KillFlights();
    void Recycle(std::unique_ptr<Flight> flight);
    void FillTopLayer(int count);
    void ReturnTopLayer();

    Settings _settings;
    HayStackLayout _layout{_settings.BaseSizeInt.x, _settings.BaseSizeInt.y};
    engine::Ref<engine::Transform> _haysParent;
    engine::Ref<HayStackCubeSetter> _cubeSetter;
    Collaborators _deps;
    std::vector<engine::Ref<Hay>> _topLayer;
    std::shared_ptr<engine::Texture3D> _texture;
    glm::ivec3 _sizeInt{0};
    // The controller's own list, handed over on every refresh; read by later top-layer rebuilds.
    const std::vector<EGrass>* _hayTypes = nullptr;
    bool _isStarted = false;
    engine::rx::Subject<IHayStackView*> _onEnabled;
    // Boxed, so a flight stays put while its tween points at it.
    std::vector<std::unique_ptr<Flight>> _flights;
    // Landed flights, kept for the next ones.
    std::vector<std::unique_ptr<Flight>> _spareFlights;
};

}  // namespace game

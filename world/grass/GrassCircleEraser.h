#pragma once
// A moving circle that cuts grass: sits on the hero's saw discs (platform scene) and on the
// trolley (island scene). Each frame it sweeps from its previous to its current centre; its
// diameter is its world scale along x. It registers with the island hub while enabled.

#include "world/grass/IGrassCircleEraser.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"

#include <memory>

namespace game {

class IIslandProxy;

class GrassCircleEraser final : public engine::Component, public IGrassCircleEraser, public engine::di::IInjectable {
public:
    // --- Set when the object is built
    // Also bends grass.
    void SetBend(bool bend) { _bend = bend; }
    // The key of its eraser group; required (the tool's root).
    void SetParent(engine::Transform* parent) { _parent = parent; }

    // --- Wiring: Inject resolves the hub; tests call Construct.
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IIslandProxy> islandProxy);

    // --- IGrassCircleEraser
    glm::vec2 Center() const override { return _center; }
    float Radius() const override { return _radius; }
    const game::EraseData& EraseData() const override { return _eraseData; }
    GrassRect Bounds() const override;
    const engine::Transform* Parent() const override { return _parent; }
    void SetActive(bool active) override;
    void ResetCenters() override;

    // Moves the previous centre to the current one and reads the new one (start and every frame).
    void Refresh();
    bool IsRegistered() const { return _registered; }

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnEnable() override { SetActive(true); }
    void OnDisable() override { SetActive(false); }

private:
    glm::vec2 ReadPosition() const;

    bool _bend = false;
    engine::Transform* _parent = nullptr;
    std::shared_ptr<IIslandProxy> _islandProxy;
    glm::vec2 _center{0.0f};
    float _radius = 0.0f;
    game::EraseData _eraseData;
    glm::vec2 _centerPrev{0.0f};
    float _diameter = 0.0f;
    bool _hasCenter = false;  // the first refresh starts the sweep where the eraser stands
    bool _registered = false;
};

}  // namespace game

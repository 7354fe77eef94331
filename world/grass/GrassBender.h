#pragma once
// Global grass bending around the hero: each frame the first and last registered bend erasers'
// centres (nudged 0.1 towards -x) become the bend segment, the first one's radius plus the
// configured add-on its radius. Island scene component; the island hub keeps its eraser list.

#include "world/grass/GrassBendValues.h"
#include "world/grass/IGrassBender.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <memory>
#include <vector>

namespace game {

class Features;
struct GrassConfig;

class GrassBender final : public engine::Component, public IGrassBender, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<IGrassBender>;

    void SetForce(float force) { _force = force; }

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features, std::shared_ptr<const GrassConfig> grassConfig);

    // --- IGrassBender
    void AddCircleErasers(const std::vector<GrassEraserRef>& erasers) override;
    void AddCircleEraser(GrassEraserRef eraser) override;
    void RemoveCircleEraser(GrassEraserRef eraser) override;

    // Writes the globals from the erasers (the frame's step).
    void Bend();
    const GrassBendValues& Values() const { return _values; }
    const std::vector<GrassEraserRef>& Erasers() const { return _erasers; }

protected:
    void LateUpdate() override { Bend(); }

private:
    float _force = 1.0f;
    std::shared_ptr<Features> _features;
    std::shared_ptr<const GrassConfig> _grassConfig;
    std::vector<GrassEraserRef> _erasers;
    GrassBendValues _values;
};

}  // namespace game

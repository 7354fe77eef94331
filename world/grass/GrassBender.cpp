/*
 * Keeps erasers in the order they were added and turns the two ends of that list into the shader
 * values in LateUpdate. That order matters, since erasers in between have no effect.
 */
#include "world/grass/GrassBender.h"

#include "world/grass/IGrassCircleEraser.h"

#include "core/config/GrassConfig.h"
#include "core/features/Features.h"
#include "engine/di/Resolver.h"

#include <algorithm>

namespace game {

void GrassBender::Inject(engine::di::Resolver& r) {
    // Features may be absent; bending then counts as enabled.
    Construct(r.TryResolve<Features>(), r.Resolve<GrassConfig>());
}

void GrassBender::Construct(std::shared_ptr<Features> features, std::shared_ptr<const GrassConfig> grassConfig) {
    _features = std::move(features);
    _grassConfig = std::move(grassConfig);
}

void GrassBender::AddCircleErasers(const std::vector<GrassEraserRef>& erasers) {
    _erasers.insert(_erasers.end(), erasers.begin(), erasers.end());
}

void GrassBender::AddCircleEraser(GrassEraserRef eraser) {
    _erasers.push_back(eraser);
}

// Removes one match, so an eraser added twice stays in once; an unknown one is ignored.
void GrassBender::RemoveCircleEraser(GrassEraserRef eraser) {
    auto it = std::find(_erasers.begin(), _erasers.end(), eraser);
    if (it != _erasers.end()) _erasers.erase(it);
}

void GrassBender::Bend() {
    if (_features && _features->IsFeatureDisabled(EFeature::GrassBend)) return;
    // Dead references must go before front and back are dereferenced. Both early returns keep the
    // last values.
    std::erase_if(_erasers, [](const GrassEraserRef& e) { return !e.IsAlive(); });
    if (_erasers.empty()) return;
    const IGrassCircleEraser& first = *_erasers.front().Get();
    const IGrassCircleEraser& last = *_erasers.back().Get();
    // Centres (3, 4) and (5, 4) give (2.9, 4, 4.9, 4); a single eraser gives a segment of no
    // length.
    _values.BendPoint = {first.Center().x - 0.1f, first.Center().y, last.Center().x - 0.1f, last.Center().y};
    _values.BendRadius = first.Radius() + (_grassConfig ? _grassConfig->BendRadiusAddon : 0.0f);
    _values.BendForce = _force;
}

}  // namespace game

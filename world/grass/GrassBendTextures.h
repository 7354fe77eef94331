#pragma once
// Ping-pong bend maps of the mask's texel size, filled with the neutral value (128, 128, 128,
// 255). Nothing in the game reads them yet; they are kept as CPU buffers. Island scene component.

#include "world/grass/GrassNoiseTexture.h"
#include "world/grass/IGrassBendTextures.h"

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <memory>

namespace game {

class IGrassManager;

class GrassBendTextures final : public engine::Component,
                                public IGrassBendTextures,
                                public engine::di::IInjectable,
                                public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassBendTextures, engine::di::IInitializable>;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IGrassManager> grassManager) { _grassManager = std::move(grassManager); }
    void Initialize() override;

    const GrassNoiseTexture* BendMap_forRead() const override;
    void GetAndSwap(const GrassNoiseTexture*& bendMapR, GrassNoiseTexture*& bendMapW) override;

private:
    std::unique_ptr<GrassNoiseTexture> _bendMap1;
    std::unique_ptr<GrassNoiseTexture> _bendMap2;
    std::shared_ptr<IGrassManager> _grassManager;
    bool _bendMapPingPong = false;
};

}  // namespace game

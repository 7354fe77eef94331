/*
 * Two equal buffers trade the read and write roles through one flag. GetAndSwap hands them out and
 * flips it, so BendMap_forRead then returns the buffer just handed out for writing. Both are null
 * until Initialize has run, which takes its size from the manager given to Construct.
 */
#include "world/grass/GrassBendTextures.h"

#include "world/grass/IGrassManager.h"

#include "engine/di/Resolver.h"

#include <algorithm>

namespace game {

namespace {

std::unique_ptr<GrassNoiseTexture> Neutral(glm::ivec2 size) {
    // Square buffer covering the mask (the CPU stand-in keeps one side).
    auto t = std::make_unique<GrassNoiseTexture>(std::max(size.x, size.y));
    std::uint8_t* p = t->Data();
    const size_t n = static_cast<size_t>(t->Size()) * t->Size();
    for (size_t i = 0; i < n; ++i) {
        // Four bytes per texel: three neutral channels, then a full fourth.
        p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 128;
        p[i * 4 + 3] = 255;
    }
    return t;
}

}  // namespace

void GrassBendTextures::Inject(engine::di::Resolver& r) {
    Construct(r.Resolve<IGrassManager>());
}

void GrassBendTextures::Initialize() {
    const glm::ivec2 size = _grassManager ? _grassManager->GrassArea_texels() : glm::ivec2(0);
    _bendMap1 = Neutral(size);
    _bendMap2 = Neutral(size);
}

const GrassNoiseTexture* GrassBendTextures::BendMap_forRead() const {
    return _bendMapPingPong ? _bendMap1.get() : _bendMap2.get();
}

// The first call reads map 2 and writes map 1; the second reads map 1 and writes map 2.
void GrassBendTextures::GetAndSwap(const GrassNoiseTexture*& bendMapR, GrassNoiseTexture*& bendMapW) {
    if (_bendMapPingPong) {
        bendMapR = _bendMap1.get();
        bendMapW = _bendMap2.get();
    } else {
        bendMapR = _bendMap2.get();
        bendMapW = _bendMap1.get();
    }
    _bendMapPingPong = !_bendMapPingPong;
}

}  // namespace game

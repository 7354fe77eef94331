#pragma once
// Two mask-sized bend maps handed out as a read/write pair that swaps on each request.

namespace game {

class GrassNoiseTexture;

class IGrassBendTextures {
public:
    virtual ~IGrassBendTextures() = default;
    virtual const GrassNoiseTexture* BendMap_forRead() const = 0;
    virtual void GetAndSwap(const GrassNoiseTexture*& bendMapR, GrassNoiseTexture*& bendMapW) = 0;
};

}  // namespace game

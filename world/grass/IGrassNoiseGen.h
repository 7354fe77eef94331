#pragma once
// The island's grass noise texture, made once per island load.

#include <memory>

namespace game {

class GrassNoiseTexture;

class IGrassNoiseGen {
public:
    virtual ~IGrassNoiseGen() = default;
    virtual std::shared_ptr<const GrassNoiseTexture> Texture() const = 0;
};

}  // namespace game

#pragma once
// Per-draw shader values laid over a shared material: a renderer that needs its own colour or
// texture (a 3D voxel texture, say) keeps a block instead of its own material, so every such
// renderer still shares one shader and one material. The device sets a block's values after the
// material's, so a name in both takes the block's value.

#include "engine/render/ShaderValues.h"

namespace engine {

class MaterialPropertyBlock : public ShaderValues {};

}  // namespace engine

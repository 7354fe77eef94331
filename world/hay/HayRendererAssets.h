#pragma once
// The hay's generated look, shared by every hay drawer: the bale mesh (whose bounds are the size
// of one hay), the instanced hay material (golden straw tinted by each piece's hay colour) and
// the stack cube's material, whose shader turns the voxel texture "_HaysTex" and the values
// "_Size", "_HayScale" and "_FullColor" into a block of bales.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace game {

class HayRendererAssets {
public:
    static std::shared_ptr<engine::Mesh> HayMesh();
    // Size of the world bounds of one unscaled hay piece.
    static glm::vec3 HaySize();
    // Instance colour = the hay colour; uncoloured pieces (white) show plain straw.
    static std::shared_ptr<engine::Material> HayMaterial();
    // A unit box standing for the cube of full layers.
    static std::shared_ptr<engine::Mesh> CubeMesh();
    static std::shared_ptr<engine::Material> CubeMaterial();
};

}  // namespace game

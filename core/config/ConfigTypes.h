#pragma once
// Value kinds shared by the configuration records. Assets that the engine builds at run time
// (prefabs, sprites, meshes, materials, scenes) are referred to by name and resolved by their
// registries; easing curves are named after the tween layer's easing functions ("OutBack").

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace game {

using Color = glm::vec4;           // RGBA, 0..1 floats
using TemplateName = std::string;  // prefab registry name
using SpriteName = std::string;
using MeshName = std::string;
using MaterialName = std::string;
using EaseName = std::string;
using SceneField = std::string;  // scene name registered with the scene manager

}  // namespace game

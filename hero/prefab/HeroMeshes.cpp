/*
 * Generates the hero's meshes in code and hands them out by name. Get picks a shape by the name's
 * prefix, reads the stage number behind it and calls SawBlade or TrimmerHead, which lay out a 2D
 * outline for Extrude to turn into caps and side walls. A known name is built at its first request
 * and then shared from one cache, so changing a returned mesh changes it for all its users.
 */
#include "hero/prefab/HeroMeshes.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdlib>

#include <cmath>
#include <map>
#include <vector>

namespace game {

namespace {

constexpr float kTau = 6.2831853f;

void AddQuad(std::vector<engine::Vertex>& v, std::vector<uint32_t>& idx, glm::vec3 a, glm::vec3 b, glm::vec3 c,
             glm::vec3 d) {
    // The corners must run counter-clockwise as seen from outside, since the normal comes from
    // their order.
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    uint32_t base = static_cast<uint32_t>(v.size());
    for (glm::vec3 p : {a, b, c, d}) v.push_back({p, n, {0, 0}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An extruded star polygon: ring of outer and inner points.
std::shared_ptr<engine::Mesh> Extrude(const std::vector<glm::vec2>& outline, float thickness) {
    // Both caps are fans around the origin, so the outline must circle it by rising angle from +x
    // towards +z, in steps below 180 degrees. The opposite direction would turn the walls inwards.
    std::vector<engine::Vertex> v;
    std::vector<uint32_t> idx;
    float h = thickness * 0.5f;
    size_t n = outline.size();
    for (float y : {h, -h}) {
        glm::vec3 normal(0, y > 0 ? 1.0f : -1.0f, 0);
        uint32_t centre = static_cast<uint32_t>(v.size());
        v.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
        for (const auto& p : outline) v.push_back({{p.x, y, p.y}, normal, {0, 0}});
        for (size_t i = 0; i < n; ++i) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = centre + 1 + static_cast<uint32_t>((i + 1) % n);
            if (y > 0)
                idx.insert(idx.end(), {centre, b, a});
            else
                idx.insert(idx.end(), {centre, a, b});
        }
    }
    // The walls get vertices of their own because the cap vertices carry vertical normals.
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        AddQuad(v, idx, {p.x, h, p.y}, {q.x, h, q.y}, {q.x, -h, q.y}, {p.x, -h, p.y});
    }
    return std::make_shared<engine::Mesh>(std::move(v), std::move(idx));
}

}  // namespace

std::shared_ptr<engine::Mesh> HeroMeshes::SawBlade(float radius, int teeth, float thickness) {
    std::vector<glm::vec2> outline;
    teeth = std::max(teeth, 3);
    for (int i = 0; i < teeth; ++i) {
        float a0 = kTau * static_cast<float>(i) / static_cast<float>(teeth);
        // With 6 teeth and radius 0.5: root at 0 degrees and radius 0.39, tip at 36 degrees and
        // 0.5, next root at 60.
        float a1 = kTau * (static_cast<float>(i) + 0.6f) / static_cast<float>(teeth);
        outline.push_back({std::cos(a0) * radius * 0.78f, std::sin(a0) * radius * 0.78f});
        outline.push_back({std::cos(a1) * radius, std::sin(a1) * radius});  // the hooked tip
    }
    return Extrude(outline, thickness);
}

std::shared_ptr<engine::Mesh> HeroMeshes::TrimmerHead(float radius, int prongs, float thickness) {
    std::vector<glm::vec2> outline;
    // With two prongs the hub edge between them spans about 166 degrees; a single prong would
    // leave the centre outside the outline.
    prongs = std::max(prongs, 2);
    float hub = radius * 0.25f;
    for (int i = 0; i < prongs; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(prongs);
        float w = 0.12f;
        outline.push_back({std::cos(a - w) * hub, std::sin(a - w) * hub});
        outline.push_back({std::cos(a - 0.04f) * radius, std::sin(a - 0.04f) * radius});
        outline.push_back({std::cos(a + 0.04f) * radius, std::sin(a + 0.04f) * radius});
        outline.push_back({std::cos(a + w) * hub, std::sin(a + w) * hub});
    }
    return Extrude(outline, thickness);
}

std::shared_ptr<engine::Mesh> HeroMeshes::Get(const MeshName& name) {
    static std::map<MeshName, std::shared_ptr<engine::Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    const std::string saw = "SawBlade_", trimmer = "TrimmerBlade_";
    if (name.rfind(saw, 0) == 0) {
        // atoi gives 0 when no digits follow the prefix. SawBlade_2 gets 6 + 2 * 2 = 10 teeth.
        int stage = std::atoi(name.c_str() + saw.size());
        mesh = SawBlade(0.5f, 6 + 2 * stage, 0.06f);
    } else if (name.rfind(trimmer, 0) == 0) {
        int stage = std::atoi(name.c_str() + trimmer.size());
        mesh = TrimmerHead(0.35f, 2 + stage, 0.04f);
    } else if (name == "Wheel") {
        mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(0.5f, 1.0f, 12));
    } else if (name == "Box") {
        mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f)));
    } else {
        engine::Log::Warning("Hero meshes: no mesh named '{}'", name);
        // Leaves before the cache write, so an unknown name warns again at each request.
        return nullptr;
    }
    cache[name] = mesh;
    return mesh;
}

}  // namespace game

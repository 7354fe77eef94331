#pragma once
// The scenes' look as data (assets/look/palette.json): the sun, the sky and ground ambient, the
// sky gradient, the haze, the shadows, the edge smoothing, the ground's colour and the water's colours by world
// parity (odd worlds show the water's own colours, even worlds the alternative ones). Every
// field must be present and of its type; a bad file stops the start naming the file and field.

#include "world/hub/IslandController.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <filesystem>

namespace engine {
class RecordErrors;
class RecordReader;
class Renderer;
}  // namespace engine

namespace game {

struct ScenePalette {
    struct SunLight {
        glm::vec3 TowardsLight{0.0f, 1.0f, 0.0f};
        glm::vec3 Colour{1.0f};  // linear
        float Intensity = 1.0f;
    };
    struct AmbientLight {
        glm::vec3 Sky{0.0f};  // linear, what faces looking up receive
        glm::vec3 Ground{0.0f};
    };
    struct SkyColours {
        glm::vec4 Top{0.0f};  // display colours
        glm::vec4 Horizon{0.0f};
    };
    struct FogValues {
        glm::vec3 Colour{0.0f};
        float Start = 0.0f;  // metres off the camera; End <= Start is no fog
        float End = 0.0f;
    };
    struct ShadowValues {
        bool On = false;
        int MapSize = 1024;      // texels a side
        float Distance = 60.0f;  // metres of ground the map covers
    };

    SunLight Sun;
    AmbientLight Ambient;
    SkyColours Sky;
    FogValues Fog;
    ShadowValues Shadows;
    glm::vec4 Ground{0.0f};
    // The reduced FXAA over the scene: off while it costs more than the frame can spare.
    bool EdgeSmoothing = false;
    WaterColours OddWorlds;
    WaterColours EvenWorlds;

    static constexpr const char* kFolder = "look";
    static constexpr const char* kName = "palette";

    // <assetsRoot>/look/palette.json; false with every fault in `errors` (file and field named).
    static bool Load(const std::filesystem::path& assetsRoot, ScenePalette& out, engine::RecordErrors& errors);
    // The light, sky, haze, shadows and edge smoothing on the renderer.
    void ApplyTo(engine::Renderer& renderer) const;
};

void ReadFields(engine::RecordReader& r, ScenePalette::SunLight& c);
void ReadFields(engine::RecordReader& r, ScenePalette::AmbientLight& c);
void ReadFields(engine::RecordReader& r, ScenePalette::SkyColours& c);
void ReadFields(engine::RecordReader& r, ScenePalette::FogValues& c);
void ReadFields(engine::RecordReader& r, ScenePalette::ShadowValues& c);
void ReadFields(engine::RecordReader& r, WaterColours& c);
void ReadFields(engine::RecordReader& r, ScenePalette& c);

}  // namespace game

#pragma once
// Drives the real camera from the virtual cameras: in frame stage 6 (late) each enabled virtual
// camera updates, the live one is the highest priority, and a change of live camera blends the
// pose over BlendTime seconds with ease-in-out (unless the new one was told to cut).

#include "engine/core/HookHandle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Application;
class Camera;
class VirtualCamera;

class CameraBrain {
public:
    // Hooks into stage 6 of the application.
    CameraBrain(Application& app, Camera& camera);
    ~CameraBrain();
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    // The latest made brain still alive, or null; virtual cameras join it when enabled.
    static CameraBrain* Current();

    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }

    VirtualCamera* Live() const { return _live; }
    bool IsBlending() const { return _blendLeft > 0.0f; }

    void Update(float dt);

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    uint64_t NextStamp() { return ++_stamp; }

private:
    Camera& _camera;
    std::vector<VirtualCamera*> _cameras;
    VirtualCamera* _live = nullptr;
    float _blendTime = 0.8f;
    float _blendLeft = 0.0f;
    glm::vec3 _fromPosition{0.0f};
    glm::quat _fromRotation{1, 0, 0, 0};
    glm::vec3 _shownPosition{0.0f};
    glm::quat _shownRotation{1, 0, 0, 0};
    uint64_t _stamp = 0;
    HookHandle _hook;
};

}  // namespace engine

#pragma once
// A perspective camera: where it is, where it looks, and its lens. The renderer draws the scene
// through the current one and clears to its background colour.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Camera {
public:
    // Placement.
    void SetPosition(const glm::vec3& position) { _position = position; }
    glm::vec3 Position() const { return _position; }
    // Looks at the target; up is world +Y (a target straight above or below keeps the old up, or
    // puts world -Z at the top when the old up would be along the view).
    void LookAt(const glm::vec3& target);
    glm::vec3 Forward() const { return _forward; }

    // Lens. Field of view is vertical, in degrees.
    void SetFieldOfView(float degrees) { _fovDegrees = degrees; }
    float FieldOfView() const { return _fovDegrees; }
    void SetClipPlanes(float nearPlane, float farPlane);
    float NearPlane() const { return _near; }
    float FarPlane() const { return _far; }

    void SetBackground(const glm::vec4& colour) { _background = colour; }
    glm::vec4 Background() const { return _background; }

    glm::mat4 View() const;
    // Aspect is width / height of the target; a zero or negative aspect is treated as 1.
    glm::mat4 Projection(float aspect) const;

    // What a renderer that culls tests against: Projection × View, unless a culling matrix is
    // set (until ResetCullingMatrix). Occlusion culling is a switch for renderers that would use
    // it; on by default.
    void SetCullingMatrix(const glm::mat4& matrix);
    void ResetCullingMatrix() { _cullingOverride = false; }
    bool HasCullingMatrix() const { return _cullingOverride; }
    glm::mat4 CullingMatrix(float aspect) const;
    void SetUseOcclusionCulling(bool on) { _occlusionCulling = on; }
    bool UseOcclusionCulling() const { return _occlusionCulling; }

private:
    glm::vec3 _position{0.0f, 0.0f, 10.0f};
    glm::vec3 _forward{0.0f, 0.0f, -1.0f};
    glm::vec3 _up{0.0f, 1.0f, 0.0f};
    float _fovDegrees = 60.0f;
    float _near = 0.1f;
    float _far = 500.0f;
    glm::vec4 _background{0.53f, 0.77f, 0.92f, 1.0f};
    glm::mat4 _cullingMatrix{1.0f};
    bool _cullingOverride = false;
    bool _occlusionCulling = true;
};

}  // namespace engine

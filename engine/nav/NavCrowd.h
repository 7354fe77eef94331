#pragma once
// Agents walking a NavMesh (DetourCrowd): steering along a path, avoidance of each other,
// acceleration up to a speed. Detour knows no stopping distance, so the crowd adds one: an agent
// whose path end is within its stopping distance drops its target, and its desired velocity is
// exactly zero from then on. A destination nobody can reach is replaced by the nearest point the
// path can reach, so the agent stops there the same way. The owner calls Update once a frame.
// A crowd where nobody walks, turns or is pushed comes out of an update exactly as it went in; from
// then on Update does nothing until an agent is added, removed, changed or sent somewhere.

#include "engine/nav/NavMesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavAgent;

struct NavAgentSettings {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float radius = 0.5f;
    float height = 1.0f;
    float stoppingDistance = 0.0f;
    uint32_t areaMask = kNavAllAreas;
};

class NavCrowd {
public:
    // The mesh must outlive the crowd; maxAgents is fixed for the crowd's life.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 256, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    void Update(float dt);

    int AgentCount() const;
    // Nobody moved in the last update and nothing changed since: updates do nothing.
    bool IsAtRest() const { return _atRest; }
    const NavMesh& Mesh() const { return _mesh; }

    // Even a stopping distance of 0 arrives once this close to the path's end.
    static constexpr float kArrivalEpsilon = 0.02f;
    // Detour's update flags of every agent: turns anticipated, paths optimised, avoidance of
    // others and walls, separation.
    static const unsigned char kWalkFlags;
    // An agent standing with no desired speed skips Detour's avoidance, which could only give it
    // zero; off, every agent is sampled (tests compare the two).
    void SetSkipsStandingAvoidance(bool skips) { _skipsStandingAvoidance = skips; }

private:
    friend class NavAgent;
    struct Slot {
        NavAgent* owner = nullptr;
        float stoppingDistance = 0.0f;
        bool hasTarget = false;
        bool arrived = false;
        glm::vec3 destination{0.0f};
    };

    int Add(NavAgent& owner, const glm::vec3& position, const NavAgentSettings& settings);
    void Remove(int index);
    void Apply(int index, const NavAgentSettings& settings);
    int FilterFor(uint32_t areaMask);
    bool RequestMove(int index, const glm::vec3& destination, uint32_t areaMask);
    void Brake(int index, const dtCrowdAgent& agent);
    // Before a call that drops an agent's target: a path search still queued for it keeps the
    // crowd from counting as at rest until the search is gone.
    void ForgetTarget(int index);
    bool AtRest() const;

    // What the last update left: every agent stood still through it (see AtRest).
    bool _atRest = false;
    bool _skipsStandingAvoidance = true;
    std::vector<float> _before;  // agents' positions before the update, 3 a slot
    // Searches of dropped targets, with the updates since each first read as gone: the queue keeps
    // a finished one (reading as failed) for up to three updates, so it counts only after those.
    std::vector<std::pair<unsigned, int>> _abandonedSearches;

    const NavMesh& _mesh;
    dtCrowd* _crowd = nullptr;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _filterMasks;  // index = the crowd's query filter type
    float _maxRadius;
};

class NavAgent {
public:
    // Placed at the nearest mesh point (within the crowd's query box) or left off the mesh.
    NavAgent(NavCrowd& crowd, const glm::vec3& position, const NavAgentSettings& settings = {});
    ~NavAgent();
    NavAgent(const NavAgent&) = delete;
    NavAgent& operator=(const NavAgent&) = delete;

    // False when the crowd was full or the start was off the mesh; such an agent never moves.
    bool IsOnMesh() const;
    glm::vec3 Position() const;
    // Moves the agent to the point without walking, dropping its destination.
    void Warp(const glm::vec3& position);

    const NavAgentSettings& Settings() const { return _settings; }
    const NavMesh& Mesh() const { return _crowd->Mesh(); }
    float Speed() const { return _settings.speed; }
    void SetSpeed(float value);
    float Acceleration() const { return _settings.acceleration; }
    void SetAcceleration(float value);
    float Radius() const { return _settings.radius; }
    void SetRadius(float value);
    float StoppingDistance() const { return _settings.stoppingDistance; }
    void SetStoppingDistance(float value);
    uint32_t AreaMask() const { return _settings.areaMask; }
    void SetAreaMask(uint32_t mask);

    // False when no mesh point lies near the destination; the agent then keeps standing.
    bool SetDestination(const glm::vec3& destination);
    std::optional<glm::vec3> Destination() const;
    void ResetPath();
    // The destination was given and the agent stands within its stopping distance of the path's
    // end (or no path exists).
    bool HasArrived() const;

    glm::vec3 Velocity() const;
    glm::vec3 DesiredVelocity() const;

    // Kept for whoever draws the agent; the crowd does not turn it.
    glm::quat Rotation() const { return _rotation; }
    void SetRotation(const glm::quat& value) { _rotation = value; }

private:
    friend class NavCrowd;
    NavCrowd* _crowd;
    int _index = -1;
    NavAgentSettings _settings;
    glm::vec3 _offMeshPosition;
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine

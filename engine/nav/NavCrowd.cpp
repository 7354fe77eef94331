/*
 * Moves agents over a navigation mesh by wrapping a Detour crowd. An agent's index names both its
 * Detour agent and its slot here, which holds the destination and arrival state; -1 means the
 * agent is off the mesh. Update runs Detour one step, then brakes and checks arrival for each slot
 * still on its way. Once a step changes nothing, later updates return at once until _atRest is
 * cleared, so code that alters the Detour crowd from outside Update must clear it.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/core/Log.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far from a destination the nearest mesh point is looked for.
constexpr float kDestinationSearch[3] = {50.0f, 20.0f, 50.0f};

float FlatDistance(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius) : _mesh(mesh), _maxRadius(maxAgentRadius) {
    _crowd = dtAllocCrowd();
    // On failure _crowd is null and the slots stay empty; Add then returns -1, so this crowd's
    // agents are all off the mesh.
    if (!mesh.Detour() || !_crowd->init(std::max(1, maxAgents), maxAgentRadius, mesh.Detour())) {
        Log::Error("Navigation crowd has no mesh to walk on");
        dtFreeCrowd(_crowd);
        _crowd = nullptr;
        return;
    }
    _slots.resize(std::max(1, maxAgents));
    _before.resize(_slots.size() * 3);
    _filterMasks.push_back(kNavAllAreas);
}

NavCrowd::~NavCrowd() {
    // Agents may outlive the crowd; with an index of -1 their destructors skip the call into it.
    for (auto& slot : _slots)
        if (slot.owner) slot.owner->_index = -1;
    dtFreeCrowd(_crowd);
}

int NavCrowd::AgentCount() const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), [](const Slot& s) { return s.owner; }));
}

// Agents with the same mask share one filter, and a filter is not given back when its agents go.
// The limit is therefore on distinct masks used over the crowd's life, not on agents.
int NavCrowd::FilterFor(uint32_t areaMask) {
    const uint32_t mask = areaMask & kNavAllAreas;
    for (size_t i = 0; i < _filterMasks.size(); ++i)
        if (_filterMasks[i] == mask) return static_cast<int>(i);
    if (_filterMasks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
        Log::Warning("Navigation crowd has no filter left for area mask {:#x}; walking every area", mask);
        return 0;
    }
    _filterMasks.push_back(mask);
    dtQueryFilter* filter = _crowd->getEditableFilter(static_cast<int>(_filterMasks.size() - 1));
    filter->setIncludeFlags(static_cast<unsigned short>(mask));
    filter->setExcludeFlags(0);
    return static_cast<int>(_filterMasks.size() - 1);
}

const unsigned char NavCrowd::kWalkFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                           DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

// Ranges scale with the radius but have a floor: a radius of 0.5 gives 6 and 15, while 0.05 gives
// 1 and 2 in place of 0.6 and 1.5.
static dtCrowdAgentParams ParamsOf(const NavAgentSettings& s, int filter) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.0f, s.radius);
    p.height = std::max(0.01f, s.height);
    p.maxAcceleration = std::max(0.0f, s.acceleration);
    p.maxSpeed = std::max(0.0f, s.speed);
    p.collisionQueryRange = std::max(1.0f, p.radius * 12.0f);
    p.pathOptimizationRange = std::max(2.0f, p.radius * 30.0f);
    p.separationWeight = 2.0f;
    p.updateFlags = NavCrowd::kWalkFlags;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = static_cast<unsigned char>(filter);
    return p;
}

int NavCrowd::Add(NavAgent& owner, const glm::vec3& position, const NavAgentSettings& settings) {
    if (!_crowd) return -1;
    const dtCrowdAgentParams p = ParamsOf(settings, FilterFor(settings.areaMask));
    _atRest = false;
    const int index = _crowd->addAgent(&position.x, &p);
    if (index < 0) {
        Log::Warning("Navigation crowd is full ({} agents)", _slots.size());
        return -1;
    }
    // Detour accepts an agent with no mesh near it and marks it invalid; it is removed at once so
    // that it does not hold a slot.
    const dtCrowdAgent* ag = _crowd->getAgent(index);
    if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        _crowd->removeAgent(index);
        return -1;
    }
    _slots[index] = Slot{&owner, settings.stoppingDistance};
    return index;
}

void NavCrowd::Remove(int index) {
    if (!_crowd || index < 0) return;
    // Must come before removeAgent, while the agent still tells which path search it is waiting
    // for.
    ForgetTarget(index);
    _crowd->removeAgent(index);
    _slots[index] = Slot{};
}

// Rebuilding the parameters also undoes Brake's speed cap and the flags chosen by Update, which
// sets them again where needed.
void NavCrowd::Apply(int index, const NavAgentSettings& settings) {
    if (!_crowd || index < 0) return;
    const dtCrowdAgentParams p = ParamsOf(settings, FilterFor(settings.areaMask));
    _atRest = false;
    _crowd->updateAgentParameters(index, &p);
    _slots[index].stoppingDistance = settings.stoppingDistance;
}

// Needs a live crowd and a valid index, which SetDestination ensures by checking the index. The
// search reaches 50 units sideways and 20 up or down; it can succeed with a zero ref when no
// polygon is there, and the old target is then dropped as well.
bool NavCrowd::RequestMove(int index, const glm::vec3& destination, uint32_t areaMask) {
    Slot& slot = _slots[index];
    ForgetTarget(index);
    const dtQueryFilter* filter = _crowd->getFilter(FilterFor(areaMask));
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(
            _crowd->getNavMeshQuery()->findNearestPoly(&destination.x, kDestinationSearch, filter, &ref, nearest)) ||
        ref == 0) {
        _crowd->resetMoveTarget(index);
        slot.hasTarget = false;
        slot.arrived = false;
        return false;
    }
    slot.hasTarget = true;
    slot.arrived = false;
    slot.destination = destination;
    _crowd->requestMoveTarget(index, ref, nearest);
    return true;
}

void NavCrowd::ForgetTarget(int index) {
    _atRest = false;
    // Detour's queue goes on with a search whose agent no longer wants it. Its ref is noted here
    // so that AtRest waits for it; callers must do this before they reset or replace the target,
    // which loses the ref.
    const dtCrowdAgent* ag = _crowd->getAgent(index);
    if (ag && ag->active && ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        _abandonedSearches.emplace_back(ag->targetPathqRef, 0);
}

// Detour's update is a function of its agents and its path queue alone. When it moved nobody, no
// agent has a target or any speed (now or planned), and the queue holds no search, the next
// update starts from what this one started from and does the same: nothing.
bool NavCrowd::AtRest() const {
    if (!_abandonedSearches.empty()) return false;
    for (int i = 0; i < static_cast<int>(_slots.size()); ++i) {
        const dtCrowdAgent* ag = _crowd->getAgent(i);
        if (!ag->active) continue;
        if (ag->state == DT_CROWDAGENT_STATE_OFFMESH || ag->targetState != DT_CROWDAGENT_TARGET_NONE) return false;
        for (int k = 0; k < 3; ++k)
            if (ag->vel[k] != 0.0f || ag->nvel[k] != 0.0f || ag->dvel[k] != 0.0f || ag->npos[k] != _before[i * 3 + k])
                return false;
    }
    return true;
}

namespace {

// Detour's avoidance samples velocities around the desired one, within the desired speed, and
// keeps the best. An agent with neither (it arrived and has had no target since, so Detour's
// steering leaves both as they were) only ever samples zero, and takes zero, whatever stands or
// walks around it. Without avoidance Detour takes the desired velocity, zero as well: such an
// agent skips the sampling and comes out of the update exactly the same.
bool StandsAside(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           ag.desiredSpeed == 0.0f && ag.dvel[0] == 0.0f && ag.dvel[1] == 0.0f && ag.dvel[2] == 0.0f;
}

}  // namespace

void NavCrowd::Update(float dt) {
    if (!_crowd || dt <= 0.0f) return;
    if (_atRest) return;
    // Start positions are kept for AtRest. The avoidance flag is chosen anew each step, so an
    // agent given a target gets it back before Detour moves it.
    for (int i = 0; i < static_cast<int>(_slots.size()); ++i) {
        const dtCrowdAgent* ag = _crowd->getAgent(i);
        if (!ag->active) continue;
        std::copy(ag->npos, ag->npos + 3, &_before[i * 3]);
        const unsigned char flags =
            _skipsStandingAvoidance && StandsAside(*ag) ? kWalkFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE : kWalkFlags;
        if (ag->params.updateFlags != flags) {
            dtCrowdAgentParams p = ag->params;
            p.updateFlags = flags;
            _crowd->updateAgentParameters(i, &p);
        }
    }
    _crowd->update(dt, nullptr);
    for (int i = 0; i < static_cast<int>(_slots.size()); ++i) {
        Slot& slot = _slots[i];
        if (!slot.owner || !slot.hasTarget || slot.arrived) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(i);
        Brake(i, *ag);
        bool arrived = false;
        // A failed target ends the walk too, so HasArrived() then reports true away from the
        // destination.
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            arrived = true;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // The corridor ends at the destination, or at the nearest point a partial path reaches.
            const float reach = std::max(slot.stoppingDistance, kArrivalEpsilon);
            arrived = FlatDistance(ag->npos, ag->corridor.getTarget()) <= reach;
        }
        if (arrived) {
            slot.arrived = true;
            _crowd->resetMoveTarget(i);
        }
    }
    // The queue reports failure both for a search that failed and for one it has let go, and it
    // holds finished ones for a few updates. The ref is dropped at the fourth failed report, which
    // outlasts that time.
    std::erase_if(_abandonedSearches, [&](std::pair<unsigned, int>& search) {
        if (!dtStatusFailed(_crowd->getPathQueue()->getRequestStatus(search.first))) return false;
        return ++search.second > 3;
    });
    _atRest = AtRest();
}

void NavCrowd::Brake(int index, const dtCrowdAgent& ag) {
    // Detour runs at full speed to the end and then drops to a crawl; slowing early enough to
    // stand at the stopping distance is ours. The cap holds for the next update.
    const NavAgent& owner = *_slots[index].owner;
    float cap = owner._settings.speed;
    // The end flag shows only when the path's end is among the corners Detour looks ahead to;
    // until then full speed holds.
    if (ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float left =
            FlatDistance(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]) - _slots[index].stoppingDistance;
        // Braking distance solved for speed, sqrt(2 * acceleration * left): acceleration 8 with 1
        // unit left gives 4, which caps a speed of 5; with 4 units left it gives 8 and 5 stands.
        cap = std::min(cap, std::sqrt(2.0f * std::max(0.0f, owner._settings.acceleration) * std::max(0.0f, left)));
    }
    if (std::abs(cap - ag.params.maxSpeed) > 1e-4f) {
        dtCrowdAgentParams p = ag.params;
        p.maxSpeed = cap;
        _crowd->updateAgentParameters(index, &p);
    }
}

// The crowd's slot stores this agent's address, so the agent must stay where it was built.
NavAgent::NavAgent(NavCrowd& crowd, const glm::vec3& position, const NavAgentSettings& settings)
    : _crowd(&crowd), _settings(settings), _offMeshPosition(position) {
    _index = crowd.Add(*this, position, settings);
}

NavAgent::~NavAgent() {
    if (_index >= 0) _crowd->Remove(_index);
}

bool NavAgent::IsOnMesh() const {
    return _index >= 0;
}

glm::vec3 NavAgent::Position() const {
    if (_index < 0) return _offMeshPosition;
    const float* p = _crowd->_crowd->getAgent(_index)->npos;
    return {p[0], p[1] - _crowd->_mesh.SurfaceOffset(), p[2]};
}

void NavAgent::Warp(const glm::vec3& position) {
    // Removing first frees a slot for Add even in a full crowd. The new slot has no target, so a
    // warp drops the destination.
    if (_index >= 0) _crowd->Remove(_index);
    _offMeshPosition = position;
    _index = _crowd->Add(*this, position, _settings);
}

// The value is stored even when off the mesh, where Apply does nothing, and is used by the next
// Warp. The setters below work the same way.
void NavAgent::SetSpeed(float value) {
    _settings.speed = value;
    _crowd->Apply(_index, _settings);
}
void NavAgent::SetAcceleration(float value) {
    _settings.acceleration = value;
    _crowd->Apply(_index, _settings);
}
void NavAgent::SetRadius(float value) {
    _settings.radius = value;
    _crowd->Apply(_index, _settings);
}
void NavAgent::SetStoppingDistance(float value) {
    _settings.stoppingDistance = value;
    _crowd->Apply(_index, _settings);
}
void NavAgent::SetAreaMask(uint32_t mask) {
    _settings.areaMask = mask;
    _crowd->Apply(_index, _settings);
}

bool NavAgent::SetDestination(const glm::vec3& destination) {
    if (_index < 0) return false;
    return _crowd->RequestMove(_index, destination, _settings.areaMask);
}

std::optional<glm::vec3> NavAgent::Destination() const {
    if (_index < 0 || !_crowd->_slots[_index].hasTarget) return std::nullopt;
    return _crowd->_slots[_index].destination;
}

void NavAgent::ResetPath() {
    if (_index < 0) return;
    // Ahead of resetMoveTarget, which clears the search ref this reads.
    _crowd->ForgetTarget(_index);
    _crowd->_crowd->resetMoveTarget(_index);
    _crowd->_slots[_index].hasTarget = false;
    _crowd->_slots[_index].arrived = false;
}

bool NavAgent::HasArrived() const {
    return _index >= 0 && _crowd->_slots[_index].arrived;
}

glm::vec3 NavAgent::Velocity() const {
    if (_index < 0) return glm::vec3(0.0f);
    const float* v = _crowd->_crowd->getAgent(_index)->vel;
    return {v[0], v[1], v[2]};
}

glm::vec3 NavAgent::DesiredVelocity() const {
    if (_index < 0) return glm::vec3(0.0f);
    const auto& slot = _crowd->_slots[_index];
    // After arrival this is zero at once, while Velocity() may still show the agent slowing down.
    if (!slot.hasTarget || slot.arrived) return glm::vec3(0.0f);
    const float* v = _crowd->_crowd->getAgent(_index)->dvel;
    return {v[0], v[1], v[2]};
}

}  // namespace engine

/*
 * Keeps the named states and moves their weights towards the current one. CrossFade only picks the
 * target and the fade time; Update then shifts the weights and advances the phases, so a timed
 * fade stands still without regular Update calls. MorphWeights is a separate list of weights that
 * grows on demand.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Animator::AddState(const std::string& name) {
    if (Find(name)) return;
    // Growing the vector can move the states, so a pointer from Find must not be kept across
    // AddState.
    _states.push_back({name, _states.empty() ? 1.0f : 0.0f, 0.0f, {}});
    if (_current.empty()) _current = name;
}

bool Animator::HasState(const std::string& name) const {
    return Find(name) != nullptr;
}

Animator::State* Animator::Find(const std::string& name) {
    auto it = std::find_if(_states.begin(), _states.end(), [&](const State& s) { return s.name == name; });
    return it == _states.end() ? nullptr : &*it;
}

const Animator::State* Animator::Find(const std::string& name) const {
    return const_cast<Animator*>(this)->Find(name);
}

void Animator::CrossFade(const std::string& name, float seconds) {
    State* target = Find(name);
    if (!target) {
        Log::Warning("Animator has no state \"{}\"", name);
        return;
    }
    // Asking again for the current state keeps its phase, so repeated calls do not restart it.
    if (_current != name) target->phase = 0.0f;
    _current = name;
    _fadeTime = std::max(0.0f, seconds);
    if (_fadeTime == 0.0f)
        for (auto& s : _states) s.weight = s.name == name ? 1.0f : 0.0f;
}

float Animator::Weight(const std::string& name) const {
    const State* s = Find(name);
    return s ? s->weight : 0.0f;
}

float Animator::Phase(const std::string& name) const {
    const State* s = Find(name);
    return s ? s->phase : 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::SetStateSpeedParameter(const std::string& state, const std::string& parameter) {
    if (State* s = Find(state)) s->speedParameter = parameter;
}

void Animator::Update(float dt) {
    if (dt <= 0.0f) return;
    // A fade of 0.5 s with dt 0.1 gives steps of 0.2, a full swing in five updates. Weights go on
    // from where they are when a fade is interrupted.
    const float step = _fadeTime > 0.0f ? dt / _fadeTime : 1.0f;
    for (auto& s : _states) {
        const float goal = s.name == _current ? 1.0f : 0.0f;
        s.weight = goal > s.weight ? std::min(goal, s.weight + step) : std::max(goal, s.weight - step);
        const float speed = s.speedParameter.empty() ? 1.0f : GetFloat(s.speedParameter);
        // A state that has just reached weight 0 stops here, its phase kept.
        if (s.weight > 0.0f) s.phase += dt * speed;
    }
}

void MorphWeights::SetWeight(int index, float value) {
    if (index < 0) return;
    if (index >= Count()) _weights.resize(index + 1, 0.0f);
    _weights[index] = value;
}

float MorphWeights::Weight(int index) const {
    return index >= 0 && index < Count() ? _weights[index] : 0.0f;
}

}  // namespace engine

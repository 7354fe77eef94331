#pragma once
// A small state animator for procedural characters: named states, each with a weight that
// cross-fades over a given time, a running phase per state, and named float parameters that the
// pose code reads (a walk's speed, say). It moves nothing itself; a rig reads the weights and
// phases every frame and poses its parts.

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animator {
public:
    // The first state added is the one playing at start, at full weight.
    void AddState(const std::string& name);
    bool HasState(const std::string& name) const;
    bool IsInitialized() const { return !_states.empty(); }

    // Fades every other state out and `name` in over `seconds` (0: at once). An unknown state
    // is ignored with a log line.
    void CrossFade(const std::string& name, float seconds);
    void Play(const std::string& name) { CrossFade(name, 0.0f); }
    const std::string& CurrentState() const { return _current; }
    float Weight(const std::string& name) const;
    // Seconds the state has run since it last started, scaled by its speed parameter if any.
    float Phase(const std::string& name) const;

    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    float GetFloat(const std::string& name) const;

    // A state's phase runs at the value of this parameter (1 when none is set).
    void SetStateSpeedParameter(const std::string& state, const std::string& parameter);

    void Update(float dt);

private:
    struct State {
        std::string name;
        float weight = 0.0f;
        float phase = 0.0f;
        std::string speedParameter;
    };
    State* Find(const std::string& name);
    const State* Find(const std::string& name) const;

    std::vector<State> _states;
    std::map<std::string, float> _floats;
    std::string _current;
    float _fadeTime = 0.0f;
};

// Blend-shape weights of one mesh, by index (0 is the first shape), 0..100 like the content
// tools write them.
class MorphWeights {
public:
    void SetWeight(int index, float value);
    float Weight(int index) const;
    int Count() const { return static_cast<int>(_weights.size()); }

private:
    std::vector<float> _weights;
};

}  // namespace engine

/*
 * Each lifecycle override hands its own name to Add, which appends "tag.name" to the caller's
 * list, so recorders that share one list leave a single ordered history across objects.
 */
#pragma once
// A component that writes every lifecycle call to a shared list, for order tests.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace engine::testing {

using Events = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Events& events, std::string tag) : _events(events), _tag(std::move(tag)) {}

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) { _events.push_back(_tag + "." + what); }
    // Held by reference, so the list must outlive the component, up to and including its last
    // OnDestroy.
    Events& _events;
    std::string _tag;
};

}  // namespace engine::testing

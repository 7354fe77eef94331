#pragma once
// Object context of one farm animal: its animator and navigation agent (kept off the farm's
// crowd until the animal is activated), and its state machine, animator driver and mover.

#include "engine/di/Installer.h"
#include "engine/nav/NavCrowd.h"

namespace game {

class AnimalInstaller final : public engine::di::Installer {
public:
    explicit AnimalInstaller(engine::NavAgentSettings agent) : _agent(agent) {}
    void InstallBindings(engine::di::Container& c) override;

private:
    engine::NavAgentSettings _agent;
};

}  // namespace game

#pragma once
// The farm's walkable ground for its animals: one navigation mesh built from the platform layout
// at load and the crowd of every animal agent on it, moved once a frame.

#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

#include <functional>
#include <memory>

namespace game {

struct FarmLayout;

class FarmNavigation final : public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::ITickable>;

    // The shipped platform layout.
    FarmNavigation();
    explicit FarmNavigation(const FarmLayout& layout, std::function<float()> deltaTime = nullptr);

    engine::NavMesh& Mesh() { return _mesh; }
    engine::NavCrowd& Crowd() { return *_crowd; }

    void Tick() override;

private:
    engine::NavMesh _mesh;
    std::unique_ptr<engine::NavCrowd> _crowd;
    std::function<float()> _deltaTime;
};

}  // namespace game

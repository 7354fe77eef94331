// The farm's navigation: building the mesh from the shipped platform layout (ground, bridge and
// building blocks), and one crowd update with every animal of the top upgrades (5 hens, 4 cows)
// wandering, with and without the employees of the top EmployeeCount (3, at the top
// EmployeeSpeed), plus larger crowds to show how the cost grows.

#include "engine/core/Random.h"
#include "engine/nav/NavCrowd.h"
#include "farm/animals/FarmNavGeometry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void NavMeshBuild(benchmark::State& state) {
    const game::FarmLayout layout = game::FarmLayout::Load();
    const engine::NavGeometry geometry = game::FarmNavGeometry(layout);
    int polygons = 0;
    for (auto _ : state) {
        engine::NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(geometry));
        polygons = mesh.PolygonCount();
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(geometry.TriangleCount());
}
BENCHMARK(NavMeshBuild)->Unit(benchmark::kMillisecond);

void CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int employees = static_cast<int>(state.range(1));
    const game::FarmLayout layout = game::FarmLayout::Load();
    engine::NavMesh mesh;
    mesh.Build(game::FarmNavGeometry(layout));
    engine::NavCrowd crowd(mesh, 256);
    engine::Random random(11);
    const glm::vec3 c = layout.Ground.Center;
    const glm::vec3 h = layout.Ground.Size * 0.5f;
    auto somewhere = [&] {
        return glm::vec3(random.Range(c.x - h.x, c.x + h.x), 0.0f, random.Range(c.z - h.z, c.z + h.z));
    };
    std::vector<std::unique_ptr<engine::NavAgent>> agents;
    engine::NavAgentSettings s;
    s.speed = 1.2f;
    s.acceleration = 4.0f;
    s.radius = 0.3f;
    s.stoppingDistance = 0.2f;
    while (static_cast<int>(agents.size()) < count) {
        auto start = mesh.FindNearestPoint(somewhere(), 2.0f);
        if (!start) continue;
        agents.push_back(std::make_unique<engine::NavAgent>(crowd, *start, s));
        agents.back()->SetDestination(somewhere());
    }
    engine::NavAgentSettings e;
    e.speed = 6.0f;
    e.acceleration = 12.0f;
    e.radius = 0.3f;
    e.height = 1.6f;
    e.stoppingDistance = 0.3f;
    while (static_cast<int>(agents.size()) < count + employees) {
        auto start = mesh.FindNearestPoint(somewhere(), 2.0f);
        if (!start) continue;
        agents.push_back(std::make_unique<engine::NavAgent>(crowd, *start, e));
        agents.back()->SetDestination(somewhere());
    }
    for (auto _ : state) {
        for (auto& a : agents)
            if (a->HasArrived()) a->SetDestination(somewhere());
        crowd.Update(1.0f / 60.0f);
    }
    state.counters["agents"] = crowd.AgentCount();
}
BENCHMARK(CrowdFrame)
    ->Args({9, 0})
    ->Args({9, 3})
    ->Args({50, 0})
    ->Args({200, 0})
    ->ArgNames({"animals", "employees"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

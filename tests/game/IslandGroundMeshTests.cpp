// The island's joined ground mesh shows exactly what the separate slabs showed from above: every
// side facing water once, no side between two cells, a top wherever the colour plane does not
// lie, and nothing the camera cannot see.

#include "game/scenes/IslandGroundMesh.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

constexpr float kDepth = 1.0f;
constexpr float kCover = 0.01f;

IslandCellData Cell(int x, int z, int w, int d) {
    IslandCellData c;
    c.Pos = {x, z};
    c.Scale = {w, d};
    return c;
}

struct Layout {
    std::string name;
    std::vector<IslandCellData> cells;
    std::optional<RectInt> covered;
};

// The triangles of `mesh` facing `normal` that hold `p` (on their plane, inside or on an edge),
// counted; each must also wind counter-clockwise seen from where the normal points.
int FacesAt(const engine::Mesh& mesh, const glm::vec3& p, const glm::vec3& normal) {
    int count = 0;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        if (glm::distance(v[idx[t]].normal, normal) > 1e-4f) continue;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (std::abs(glm::dot(p - a, n)) > 1e-4f) continue;
        const auto side = [&](const glm::vec3& e0, const glm::vec3& e1) {
            return glm::dot(glm::cross(e1 - e0, p - e0), n);
        };
        if (side(a, b) < -1e-4f || side(b, c) < -1e-4f || side(c, a) < -1e-4f) continue;
        EXPECT_GT(glm::dot(n, normal), 0.0f) << "a triangle faces away from its normal";
        ++count;
    }
    return count;
}

void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

class IslandGroundMeshTest : public ::testing::TestWithParam<Layout> {};

TEST_P(IslandGroundMeshTest, ShowsEveryFaceTheSlabsShowedAndNoHiddenOne) {
    const Layout& layout = GetParam();
    const engine::Mesh mesh = IslandGroundMesh(layout.cells, kDepth, layout.covered, kCover);
    std::set<std::pair<int, int>> land;
    for (const IslandCellData& c : layout.cells)
        for (int z = c.Pos.y; z < c.Pos.y + c.Scale.y; ++z)
            for (int x = c.Pos.x; x < c.Pos.x + c.Scale.x; ++x) land.insert({x, z});
    const auto isLand = [&](int x, int z) { return land.count({x, z}) > 0; };

    float expectedArea = 0.0f;
    for (const auto& [x, z] : land) {
        const glm::vec3 centre(x + 0.5f, 0.0f, z + 0.5f);
        // Sampled off the middle, so no point lies on a quad's diagonal or edge and counts twice.
        const bool covered = layout.covered && layout.covered->Contains({x, z});
        EXPECT_EQ(FacesAt(mesh, centre + glm::vec3(0.1372f, 0.0f, 0.2913f), {0, 1, 0}), covered ? 0 : 1)
            << "top of " << x << "," << z;
        if (!covered) expectedArea += 1.0f;
        EXPECT_EQ(FacesAt(mesh, centre + glm::vec3(0.1372f, -kDepth, 0.2913f), {0, -1, 0}), 0) << "underside";
        const glm::ivec2 steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const glm::ivec2 d : steps) {
            const glm::vec3 n(d.x, 0.0f, d.y);
            const glm::vec3 along = glm::vec3(d.y, 0.0f, d.x) * 0.1372f;
            const glm::vec3 onSide = centre + n * 0.5f + along + glm::vec3(0.0f, -0.4187f, 0.0f);
            const bool open = !isLand(x + d.x, z + d.y);
            EXPECT_EQ(FacesAt(mesh, onSide, n), open ? 1 : 0)
                << "side of " << x << "," << z << " towards " << d.x << "," << d.y;
            // Under the colour plane the side rises to the plane's edge.
            if (covered)
                EXPECT_EQ(FacesAt(mesh, onSide + glm::vec3(0.0f, 0.4187f + kCover * 0.5f, 0.0f), n), open ? 1 : 0)
                    << "side of " << x << "," << z << " up to the plane";
            if (open) expectedArea += kDepth + (covered ? kCover : 0.0f);
        }
    }
    // Nothing beyond the faces checked above: the mesh's area is theirs.
    float area = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        area += 0.5f * glm::length(glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                              v[idx[t + 2]].position - v[idx[t]].position));
    EXPECT_NEAR(area, expectedArea, 1e-3f);
    for (const engine::Vertex& vertex : v) {
        EXPECT_LE(vertex.position.y, kCover);
        EXPECT_GE(vertex.position.y, -kDepth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, IslandGroundMeshTest,
    ::testing::Values(Layout{"one cell", {Cell(0, 0, 2, 4)}, std::nullopt},
                      Layout{"two cells side by side", {Cell(0, 0, 2, 4), Cell(2, 0, 2, 4)}, std::nullopt},
                      Layout{"a shorter neighbour", {Cell(0, 0, 2, 4), Cell(2, 1, 2, 2)}, std::nullopt},
                      Layout{"overlapping cells", {Cell(0, 0, 3, 3), Cell(1, 1, 3, 3)}, std::nullopt},
                      Layout{"a ring round a pond",
                             {Cell(0, 0, 3, 1), Cell(0, 2, 3, 1), Cell(0, 1, 1, 1), Cell(2, 1, 1, 1)},
                             std::nullopt},
                      Layout{"apart", {Cell(-4, -2, 2, 2), Cell(3, 5, 1, 3)}, std::nullopt},
                      Layout{"wholly under the plane", {Cell(0, 0, 2, 4), Cell(2, 0, 2, 4)}, RectInt(0, 0, 4, 4)},
                      Layout{"partly under the plane", {Cell(0, 0, 4, 4), Cell(0, -2, 4, 2)}, RectInt(1, 0, 4, 6)}),
    [](const ::testing::TestParamInfo<Layout>& info) { return engine::testing::CaseName(info.param.name); });

TEST(IslandGroundMesh, NoCellsMakeAnEmptyMesh) {
    const engine::Mesh mesh = IslandGroundMesh({}, kDepth, std::nullopt);
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Indices().empty());
}

}  // namespace
}  // namespace game

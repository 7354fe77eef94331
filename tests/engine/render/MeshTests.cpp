/*
 * Checks the mesh generators, the rules for mesh data and extra vertex channels, and the joining
 * of meshes. All of it runs on the CPU, without a device. The generator tests run once for each
 * shape in a table that pairs a build function with the bounds it should give. The others build
 * small meshes and look at their vertices, indices, version and inputs after a change or a refused
 * call. Winding is judged throughout by the cross product of two triangle edges against the stored
 * normals.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

struct ShapeCase {
    std::string name;
    std::function<Mesh()> make;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
    // GoogleTest finds this by argument lookup and prints the name when a case fails, instead of
    // the struct's raw bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class GeneratedMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// Back-face culling drops any triangle wound against its normals, so a generator that gets one
// face wrong shows a hole in the game. Every triangle must face the way its normals point.
TEST_P(GeneratedMeshTest, TrianglesFaceAlongTheirNormals) {
    const Mesh mesh = GetParam().make();
    ASSERT_FALSE(mesh.Indices().empty());
    ASSERT_EQ(mesh.Indices().size() % 3, 0u);
    const auto& v = mesh.Vertices();
    for (size_t t = 0; t < mesh.Indices().size(); t += 3) {
        const Vertex& a = v[mesh.Indices()[t]];
        const Vertex& b = v[mesh.Indices()[t + 1]];
        const Vertex& c = v[mesh.Indices()[t + 2]];
        // For corners in counter-clockwise order this points towards the viewer, and its length is
        // twice the triangle's area.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no facing, so it is caught here before the dot product below
        // could blame the normals.
        ASSERT_GT(glm::length(face), 1e-6f) << "degenerate triangle " << t / 3;
        for (const Vertex* p : {&a, &b, &c})
            EXPECT_GT(glm::dot(face, p->normal), 0.0f) << GetParam().name << " triangle " << t / 3;
    }
}

TEST_P(GeneratedMeshTest, NormalsAreUnitAndBoundsMatchTheSize) {
    const Mesh mesh = GetParam().make();
    for (const Vertex& vertex : mesh.Vertices()) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.BoundsMin()[axis], GetParam().boundsMin[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(mesh.BoundsMax()[axis], GetParam().boundsMax[axis], 1e-5f) << "axis " << axis;
    }
}

// GoogleTest builds test names from the case names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedMeshTest,
                         ::testing::Values(ShapeCase{"box",
                                                     [] {
                                                         return Mesh::Box({2.0f, 4.0f, 6.0f});
                                                     },
                                                     {-1, -2, -3},
                                                     {1, 2, 3}},
                                           ShapeCase{"plane",
                                                     [] {
                                                         return Mesh::Plane({4.0f, 2.0f}, 3);
                                                     },
                                                     {-2, 0, -1},
                                                     {2, 0, 1}},
                                           ShapeCase{"cylinder",
                                                     [] { return Mesh::Cylinder(0.5f, 2.0f, 12); },
                                                     {-0.5f, -1, -0.5f},
                                                     {0.5f, 1, 0.5f}}),
                         [](const auto& info) { return info.param.name; });

TEST(MeshTest, PlaneSubdivisionsGiveQuadGrid) {
    const Mesh plane = Mesh::Plane({1.0f, 1.0f}, 4);
    // 4 cells a side need 5 * 5 = 25 shared vertices, and 16 cells of two triangles need 96
    // indices.
    EXPECT_EQ(plane.Vertices().size(), 25u);
    EXPECT_EQ(plane.Indices().size(), 4u * 4u * 6u);
}

TEST(MeshTest, SetDataRejectsIndicesThatAreNotWholeTrianglesOrOutOfRange) {
    Mesh mesh;
    std::vector<Vertex> three(3);
    three[1].position = {1, 0, 0};
    three[2].position = {0, 1, 0};
    // Two indices make no whole triangle. In the next call the count is right, but index 3 is one
    // past the last of the three vertices.
    EXPECT_THROW(mesh.SetData(three, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetData(three, {0, 1, 3}), std::out_of_range);
    const uint64_t before = mesh.Version();
    mesh.SetData(three, {0, 1, 2});
    EXPECT_GT(mesh.Version(), before);  // the device uploads again
    // The first vertex keeps its default position at the origin, so the largest corner comes from
    // the other two.
    EXPECT_EQ(mesh.BoundsMax(), glm::vec3(1, 1, 0));
}

TEST(MeshTest, CopyDoesNotShareTheGpuCopy) {
    Mesh a = Mesh::Box({1, 1, 1});
    // The copy holds the vertices but starts with an empty GPU slot, while the original keeps its
    // resource.
    a.Gpu().resource = std::make_unique<GpuResource>();
    Mesh b = a;
    EXPECT_EQ(b.Gpu().resource, nullptr);
    EXPECT_NE(a.Gpu().resource, nullptr);
}

TEST(MeshChannelTest, ChannelsFeedTheirOwnInputsInLocationOrder) {
    Mesh mesh = Mesh::Plane({1, 1});  // 4 vertices
    const uint64_t before = mesh.Version();
    // Location 9 is set before 8 on purpose: the channels must come out sorted by location, not in
    // the order of the calls.
    mesh.SetChannel(9, std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    mesh.SetChannel(8, std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f});
    EXPECT_GT(mesh.Version(), before);
    ASSERT_EQ(mesh.Channels().size(), 2u);
    EXPECT_EQ(mesh.Channels()[0].location, 8);
    EXPECT_EQ(mesh.Channels()[1].values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Each pair is a location and its number of floats. 0 to 2 are the vertex's own position,
    // normal and texture coordinates, and the channels follow.
    EXPECT_EQ(mesh.Inputs(), (std::vector<VertexInput>{{0, 3}, {1, 3}, {2, 2}, {8, 1}, {9, 3}}));

    // The same location again replaces the channel, kind included.
    mesh.SetChannel(9, std::vector<glm::vec2>{{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    mesh.SetChannel(15, std::vector<glm::vec4>(4, glm::vec4(1, 2, 3, 4)));
    EXPECT_EQ(mesh.Inputs(), (std::vector<VertexInput>{{0, 3}, {1, 3}, {2, 2}, {8, 1}, {9, 2}, {15, 4}}));
    EXPECT_EQ(mesh.Channels()[1].values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    // 4 vertices with 4 floats each, stored flat.
    EXPECT_EQ(mesh.Channels()[2].values.size(), 16u);
}

TEST(MeshChannelTest, ChannelsNeedTheirRangeAndOneValuePerVertex) {
    Mesh mesh = Mesh::Plane({1, 1});
    const std::vector<float> four(4, 1.0f);
    // Channels may use 8 to 15 only. 7 and 16 are the nearest values outside, and the lower ones
    // include the vertex's own inputs.
    for (int location : {-1, 0, 2, 3, 7, 16}) {
        SCOPED_TRACE(location);
        EXPECT_THROW(mesh.SetChannel(location, four), std::out_of_range);
    }
    EXPECT_THROW(mesh.SetChannel(8, std::vector<float>(3, 1.0f)), std::invalid_argument);
    EXPECT_THROW(mesh.SetChannel(8, std::vector<glm::vec3>(5)), std::invalid_argument);
    // A refused call must leave nothing behind, not even an empty channel.
    EXPECT_TRUE(mesh.Channels().empty());
}

TEST(MeshChannelTest, NewVerticesDropTheChannels) {
    Mesh mesh = Mesh::Plane({1, 1});
    mesh.SetChannel(8, std::vector<float>(4, 1.0f));
    const Mesh box = Mesh::Box({1, 1, 1});
    // Channel values belong to single vertices, so they mean nothing once the vertices are
    // replaced. Only the three built-in inputs remain.
    mesh.SetData(box.Vertices(), box.Indices());
    EXPECT_TRUE(mesh.Channels().empty());
    EXPECT_EQ(mesh.Inputs().size(), 3u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every triangle's winding agrees with its vertices' normals (front faces counter-clockwise).
bool FacesAlongNormals(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    // The bound t + 2 keeps the reads inside the list. A mesh without a whole triangle gives true,
    // so size checks are up to the caller.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const glm::vec3 face =
            glm::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        // Only the first corner's normal is read. A triangle without area gives 0 and counts as a
        // failure.
        if (glm::dot(face, v[i[t]].normal) <= 0.0f) return false;
    }
    return true;
}

TEST(MeshAppendTest, PartsJoinMovedAndTurnedWithTheirFacesOutwards) {
    Mesh joined;
    joined.Append(Mesh::Box({1, 1, 1}), glm::mat4(1.0f));
    glm::mat4 moved(1.0f);
    moved[3] = glm::vec4(5, 0, 0, 1);
    // glm matrices are indexed by column, so this is where the part's x axis ends up. Together
    // with the z column below it makes a turn without mirroring, as the determinant is +2.
    moved[0] = glm::vec4(0, 0, -2, 0);  // x turned onto -z and stretched
    moved[2] = glm::vec4(1, 0, 0, 0);
    joined.Append(Mesh::Box({1, 1, 1}), moved);
    const Mesh box = Mesh::Box({1, 1, 1});
    ASSERT_EQ(joined.Vertices().size(), 2 * box.Vertices().size());
    ASSERT_EQ(joined.Indices().size(), 2 * box.Indices().size());
    // Indices of the second part must be shifted by the vertex count of the first, or they would
    // point back into it.
    EXPECT_EQ(joined.Indices()[box.Indices().size()], box.Indices()[0] + box.Vertices().size());
    EXPECT_EQ(joined.BoundsMin(), glm::vec3(-0.5f, -0.5f, -1.0f));
    // The second box is centred at x = 5 and reaches 0.5 to each side, while the stretched axis
    // now spans z from -1 to 1.
    EXPECT_EQ(joined.BoundsMax(), glm::vec3(5.5f, 0.5f, 1.0f));
    // The stretch by 2 would leave some normals at another length unless they were normalised
    // again.
    for (const Vertex& v : joined.Vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    EXPECT_TRUE(FacesAlongNormals(joined));
}

TEST(MeshAppendTest, AMirroredPartKeepsItsFacesOutwards) {
    Mesh joined;
    glm::mat4 mirror(1.0f);
    // One negative axis makes the determinant negative, which reverses the winding of every
    // triangle. Append has to swap the order back, or the faces would point against their normals.
    mirror[0][0] = -1.0f;
    joined.Append(Mesh::Box({1, 2, 3}), mirror);
    EXPECT_TRUE(FacesAlongNormals(joined));
}

}  // namespace
}  // namespace engine

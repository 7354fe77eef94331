/*
 * Turns triangles into a Detour mesh and answers nearest-point and path queries on it. Build feeds
 * the geometry through Recast's stages in order (voxels, filtered spans, compact field, regions,
 * contours, polygons, detail) and packs the result into a single Detour tile. It clears the old
 * mesh first, so a stage that fails logs its name and leaves nothing to query. Both queries need
 * _query, which exists only after a successful build, and they select polygons by flag bits that
 * Build derives from the area ids.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Frees every Recast intermediate however the build ends.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

bool Fail(const char* what) {
    Log::Error("Navigation mesh build failed: {}", what);
    return false;
}

}  // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
    Clear();
}

// The query holds a pointer to the mesh, so it goes first. Detour's free functions accept null,
// which lets this run on an empty mesh, twice in a row, or halfway through a failed build.
// _settings stays as it was.
void NavMesh::Clear() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
    _query = nullptr;
    _mesh = nullptr;
    _polygons = 0;
}

bool NavMesh::IsBuilt() const {
    return _mesh != nullptr;
}

int NavMesh::PolygonCount() const {
    return _polygons;
}

bool NavMesh::Build(const NavGeometry& geo, const NavMeshSettings& s) {
    Clear();
    _settings = s;
    if (geo.Empty()) return Fail("no geometry");
    const int nv = static_cast<int>(geo.vertices.size());
    const int nt = static_cast<int>(geo.TriangleCount());
    const float* verts = &geo.vertices[0].x;
    // Recast reads vertices through these indices without checking them, so one bad index refuses
    // the whole build.
    for (int i : geo.indices)
        if (i < 0 || i >= nv) return Fail("triangle index out of range");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With 0.1 high cells, a height of 1.05 takes 11 cells and a climb of 0.35 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts p;
    if (!rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("heightfield");

    // Ground too steep to walk and every obstacle face rasterize as solid, unwalkable spans;
    // Recast's area 0 means "none", so area id a is stored as a + 1.
    std::vector<unsigned char> areas(nt, 0);
    // This pass only marks triangles that are shallow enough; steep ones keep the 0 they started
    // with. The loop below then replaces each mark with the triangle's own area.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, geo.indices.data(), nt, areas.data());
    for (int t = 0; t < nt; ++t) {
        const bool walkable = areas[t] != RC_NULL_AREA && !geo.obstacle[t] && geo.areas[t] < kNavMaxAreas;
        areas[t] = walkable ? static_cast<unsigned char>(geo.areas[t] + 1) : RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts, nv, geo.indices.data(), areas.data(), nt, *p.solid, cfg.walkableClimb))
        return Fail("rasterize");
    // The first filter makes unwalkable spans walkable where they rise no more than the climb
    // above a walkable one. It has to precede the ledge filter, or it could restore spans that one
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.compact))
        return Fail("compact heightfield");
    // Faces alone leave the ground inside a box walkable (the ground's span wins the merge).
    for (const auto& box : geo.solidBoxes) {
        // One extra cell below and above catches surfaces that voxel rounding moved just past the
        // box: a box from 0 to 1 with 0.1 cells clears -0.1 to 1.1.
        const float lo[3] = {box.min.x, box.min.y - cfg.ch, box.min.z};
        const float hi[3] = {box.max.x, box.max.y + cfg.ch, box.max.z};
        rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *p.compact);
    }
    // Erosion pulls the walkable area back from its borders by the agent's radius, so paths can
    // treat the agent as a point. It runs after the boxes are marked so that their sides get this
    // margin too.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.compact)) return Fail("erode");
    if (!rcBuildDistanceField(&ctx, *p.compact)) return Fail("distance field");
    if (!rcBuildRegions(&ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("regions");
    if (!rcBuildContours(&ctx, *p.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
        return Fail("contours");
    if (!rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly)) return Fail("polygons");
    if (!rcBuildPolyMeshDetail(&ctx, *p.poly, *p.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.detail))
        return Fail("detail mesh");
    if (p.poly->npolys == 0) return Fail("no walkable polygon");
    if (p.poly->nverts >= 0xffff) return Fail("too many vertices for one tile");

    for (int i = 0; i < p.poly->npolys; ++i) {
        // Undoes the + 1 and turns the id into the bit an area mask tests: stored 3 is id 2 and
        // gets flag 4. Only the flags change; the area Detour receives is still id + 1.
        const int area = p.poly->areas[i] - 1;
        p.poly->flags[i] = static_cast<unsigned short>(area >= 0 && area < kNavMaxAreas ? 1u << area : 0u);
    }

    dtNavMeshCreateParams params{};
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, p.poly->bmin);
    rcVcopy(params.bmax, p.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("detour data");
    _mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; until then it is still
    // ours, hence the dtFree on failure.
    if (dtStatusFailed(_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Clear();
        return Fail("detour mesh");
    }
    _query = dtAllocNavMeshQuery();
    // 4096 is the size of the search node pool; a path search that uses it up returns the best
    // partial route it has.
    if (dtStatusFailed(_query->init(_mesh, 4096))) {
        Clear();
        return Fail("detour query");
    }
    _polygons = p.poly->npolys;
    return true;
}

std::optional<glm::vec3> NavMesh::FindNearestPoint(const glm::vec3& position, float maxDistance,
                                                   uint32_t areaMask) const {
    // Written as a negation so that a NaN distance is refused as well as a negative one.
    if (!_query || !(maxDistance >= 0.0f)) return std::nullopt;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kNavAllAreas));
    filter.setExcludeFlags(0);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no matching polygon, and only the zero ref
    // tells.
    if (dtStatusFailed(_query->findNearestPoly(&position.x, ext, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    const glm::vec3 point(nearest[0], nearest[1] - SurfaceOffset(), nearest[2]);
    // The search covers a box, whose corners lie farther out than maxDistance. With a limit of 1,
    // a point 0.9 away in both x and z is found but is about 1.27 away, so it is rejected here.
    if (glm::distance(point, position) > maxDistance) return std::nullopt;
    return point;
}

// Works in two steps: findPath picks a corridor of polygons, then findStraightPath pulls a line
// taut through it. The path is cleared first, so each false return leaves it Invalid and without
// corners.
bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& path,
                            const glm::vec3& searchExtent) const {
    path.Clear();
    if (!_query) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kNavAllAreas));
    filter.setExcludeFlags(0);
    const float ext[3] = {searchExtent.x, searchExtent.y, searchExtent.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(_query->findNearestPoly(&from.x, ext, &filter, &startRef, start)) || startRef == 0) return false;
    if (dtStatusFailed(_query->findNearestPoly(&to.x, ext, &filter, &endRef, end)) || endRef == 0) return false;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const dtStatus found = _query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPolys);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    // A path cut short ends on the polygon nearest to the goal, at its point nearest to it.
    float goal[3] = {end[0], end[1], end[2]};
    // A corridor longer than kMaxPolys is cut at 256 polygons, so its last one is not endRef and
    // the path counts as partial, just like one whose goal cannot be reached.
    const bool reached = polys[polyCount - 1] == endRef && !dtStatusDetail(found, DT_PARTIAL_RESULT);
    if (!reached) _query->closestPointOnPoly(polys[polyCount - 1], end, goal, nullptr);
    float straight[kMaxPolys * 3];
    int cornerCount = 0;
    if (dtStatusFailed(_query->findStraightPath(start, goal, polys, polyCount, straight, nullptr, nullptr, &cornerCount,
                                                kMaxPolys)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1] - SurfaceOffset(), straight[i * 3 + 2]);
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

}  // namespace engine

/*
 * Turns floor and wall geometry into triangles, runs them through Recast's voxel pipeline, and
 * packs the result into a single-tile Detour mesh owned by a NavMesh. The map overload of Build
 * gathers world-space triangles with FromMap, then hands them to the overload that does the work.
 * Each Recast stage reads the one before it, so the order of the stages is fixed. A failing stage
 * logs an error and returns null, and the holders free whatever was allocated so far.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "platform/engine/Debug.h"

namespace nav {
namespace {

// Recast's messages go to the engine log; progress lines are left out.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) {}

 protected:
  // A negative length is clamped to zero, because converting it to size_t would ask for a huge
  // string.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    std::string text(msg, static_cast<size_t>(std::max(0, len)));
    if (category == RC_LOG_ERROR)
      engine::Debug::LogError("Recast: {0}", text);
    else if (category == RC_LOG_WARNING)
      engine::Debug::LogWarning("Recast: {0}", text);
  }
};

// Owns one Recast object and releases it with the library's matching free function on every return
// path. Copying is deleted because two holders would free the same pointer twice.
template <class T, void (*Free)(T*)>
struct Holder {
  T* Ptr = nullptr;
  explicit Holder(T* p) : Ptr(p) {}
  ~Holder() { Free(Ptr); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  T* operator->() const { return Ptr; }
  T& operator*() const { return *Ptr; }
  explicit operator bool() const { return Ptr != nullptr; }
};

}  // namespace

void NavMeshBuilder::Input::AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                                    const engine::Vector3& d, bool walkable) {
  // Index of the first new vertex: with 24 floats stored, base is 8 and the triangles become
  // 8,10,9 and 8,11,10. It must be taken before the corners are pushed.
  int base = static_cast<int>(Vertices.size() / 3);
  for (const engine::Vector3* v : {&a, &b, &c, &d}) {
    Vertices.push_back(v->x);
    Vertices.push_back(v->y);
    Vertices.push_back(v->z);
  }
  // Counter-clockwise seen from above, as Recast expects of ground.
  for (int i : {0, 2, 1, 0, 3, 2}) Triangles.push_back(base + i);
  // One flag per triangle, hence two per quad; Build rejects input whose flag and triangle counts
  // differ.
  Walkable.push_back(walkable ? 1 : 0);
  Walkable.push_back(walkable ? 1 : 0);
}

// Adds six separate quads, 24 vertices and 12 triangles, wound so that their normals point
// outwards. A new face must keep that winding, since the slope test in Build only passes triangles
// whose normal points up.
void NavMeshBuilder::Input::AddBox(const engine::Vector3& center, const engine::Vector3& size,
                                   const engine::Quaternion& rotation, bool walkable) {
  engine::Vector3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    return center + rotation * engine::Vector3{sx * h.x, sy * h.y, sz * h.z};
  };
  engine::Vector3 p[8];
  // The bits of i choose the signs of x, y and z: i = 5 (binary 101) is the corner at +x, -y, +z.
  for (int i = 0; i < 8; ++i) p[i] = corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
  // Top, bottom and the four sides.
  AddQuad(p[2], p[3], p[7], p[6], walkable);
  AddQuad(p[0], p[4], p[5], p[1], walkable);
  AddQuad(p[0], p[1], p[3], p[2], walkable);
  AddQuad(p[4], p[6], p[7], p[5], walkable);
  AddQuad(p[0], p[2], p[6], p[4], walkable);
  AddQuad(p[1], p[5], p[7], p[3], walkable);
}

NavMeshBuilder::Input NavMeshBuilder::FromMap(const MapGeometry& map, const MapPlacement& placement) {
  Input in;
  // FloorSize is two-dimensional, so its y is the floor's extent along z.
  float hx = map.FloorSize.x * 0.5f, hz = map.FloorSize.y * 0.5f;
  in.AddQuad(placement.ToWorld({-hx, 0, -hz}), placement.ToWorld({hx, 0, -hz}), placement.ToWorld({hx, 0, hz}),
             placement.ToWorld({-hx, 0, hz}), true);
  for (const auto& w : map.Walls) {
    // The box is rotated about its own centre, so the map's placement has to enter both the centre
    // and the yaw.
    engine::Quaternion rot = engine::Quaternion::Euler(0, placement.ToWorldYaw(w.Yaw), 0);
    in.AddBox(placement.ToWorld(w.Center), w.Size, rot, false);
  }
  return in;
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const MapGeometry& map, const MapPlacement& placement,
                                               const NavMeshSettings& settings) {
  return Build(FromMap(map, placement), settings);
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const Input& input, const NavMeshSettings& s) {
  const int nverts = static_cast<int>(input.Vertices.size() / 3);
  const int ntris = static_cast<int>(input.Triangles.size() / 3);
  if (nverts == 0 || ntris == 0 || input.Walkable.size() != static_cast<size_t>(ntris)) {
    engine::Debug::LogError("Navigation: no geometry to build a navmesh from");
    return nullptr;
  }
  // Recast uses the indices to address the vertex array without checking them, so a bad one must
  // be caught here.
  for (int idx : input.Triangles) {
    if (idx < 0 || idx >= nverts) {
      engine::Debug::LogError("Navigation: a triangle refers to a missing vertex; no navmesh built");
      return nullptr;
    }
  }
  BuildContext ctx;

  rcConfig cfg{};
  cfg.cs = s.CellSize;
  cfg.ch = s.CellHeight;
  cfg.walkableSlopeAngle = s.AgentMaxSlope;
  // Height and radius round up and climb rounds down, so voxel rounding never favours the agent.
  // With the defaults, height is 2.0 / 0.1 = 20 cells, climb 0.4 / 0.1 = 4, and radius 0.4 / 0.25
  // = 1.6, which becomes 2 cells or 0.5 units.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLen / cfg.cs);
  cfg.maxSimplificationError = s.EdgeMaxError;
  // Region sizes are side lengths in cells, squared into areas: 8 gives 64 cells and 20 gives 400.
  cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.RegionMergeSize * s.RegionMergeSize);
  // Detour cannot store polygons with more than DT_VERTS_PER_POLYGON corners, and fewer than three
  // make no polygon.
  cfg.maxVertsPerPoly = std::clamp(s.VertsPerPoly, 3, DT_VERTS_PER_POLYGON);
  cfg.detailSampleDist = cfg.cs * 6;  // Debian's Recast crashes building a detail mesh without samples
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(input.Vertices.data(), nverts, cfg.bmin, cfg.bmax);
  // Room below and above the geometry so the floor lies inside the grid.
  cfg.bmin[1] -= 1;
  cfg.bmax[1] += s.AgentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast reads out of bounds on an empty grid; a huge one would take the memory of the machine.
  constexpr int kMaxCells = 8192;
  // At the default cell size of 0.25, 8192 cells allow 2048 units along each side.
  if (cfg.width < 1 || cfg.height < 1 || cfg.width > kMaxCells || cfg.height > kMaxCells) {
    engine::Debug::LogError("Navigation: the geometry spans {0} x {1} cells; no navmesh built", cfg.width, cfg.height);
    return nullptr;
  }

  Holder<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    engine::Debug::LogError("Navigation: the height field could not be made");
    return nullptr;
  }
  std::vector<unsigned char> areas(static_cast<size_t>(ntris));
  for (int i = 0; i < ntris; ++i)
    areas[static_cast<size_t>(i)] = input.Walkable[static_cast<size_t>(i)] ? RC_WALKABLE_AREA : RC_NULL_AREA;
  // Steep walkable triangles (a ramp's sides) still count as obstacles.
  std::vector<unsigned char> slopeAreas(static_cast<size_t>(ntris), 0);
  // Recast only writes the triangles that pass the slope test, so slopeAreas has to start zeroed.
  // A triangle stays walkable only if both the input flag and the slope allow it.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.Vertices.data(), nverts, input.Triangles.data(), ntris,
                          slopeAreas.data());
  for (int i = 0; i < ntris; ++i)
    if (!slopeAreas[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, input.Vertices.data(), nverts, input.Triangles.data(), areas.data(), ntris, *hf,
                            cfg.walkableClimb)) {
    engine::Debug::LogError("Navigation: the geometry could not be rasterised");
    return nullptr;
  }
  // Low obstacles within climbing height of walkable ground become walkable first; then ledges
  // with too deep a drop and spans without enough headroom are removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Holder<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  // Erosion must precede the regions, as it pulls the walkable area back from walls by the agent
  // radius. The distance field comes next because the region builder grows its regions from it.
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    engine::Debug::LogError("Navigation: the walkable regions could not be built");
    return nullptr;
  }
  Holder<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    engine::Debug::LogError("Navigation: the region contours could not be built");
    return nullptr;
  }
  Holder<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    engine::Debug::LogError("Navigation: the polygon mesh could not be built");
    return nullptr;
  }
  Holder<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    engine::Debug::LogError("Navigation: the detail mesh could not be built");
    return nullptr;
  }
  if (pmesh->npolys == 0) {
    engine::Debug::LogError("Navigation: the geometry has no walkable ground");
    return nullptr;
  }

  // Walkable polygons get a cost area at random (seeded, so a map always builds the same mesh).
  std::mt19937 rng(s.CostAreaSeed);
  // The distribution includes both ends, so 8 areas give ids 0 to 7. At most 32 keeps the ids
  // below RC_WALKABLE_AREA and within Detour's area range.
  const int costAreas = std::clamp(s.CostAreas, 1, 32);
  std::uniform_int_distribution<int> pick(0, costAreas - 1);
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) {
      pmesh->areas[i] = static_cast<unsigned char>(pick(rng));
      // Recast leaves the flags for the caller to fill; a polygon with no flags is excluded by
      // filters that require WalkFlag.
      pmesh->flags[i] = NavMesh::WalkFlag;
    } else {
      pmesh->flags[i] = 0;
    }
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these three in world units, not in the cell counts held by cfg.
  params.walkableHeight = s.AgentHeight;
  params.walkableRadius = s.AgentRadius;
  params.walkableClimb = s.AgentMaxClimb;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  // Copies the arrays into one new buffer, so the Recast meshes need to live only until this call
  // returns.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    engine::Debug::LogError("Navigation: the Detour mesh data could not be made");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA gives the buffer to the mesh once init succeeds; on failure it is still ours
  // and is freed below.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    engine::Debug::LogError("Navigation: the Detour mesh could not be set up");
    dtFree(data);
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  // The NavMesh owns the Detour mesh from here on, so dropping an invalid result needs no separate
  // free.
  auto result = std::make_unique<NavMesh>(mesh, costAreas);
  if (!result->IsValid()) return nullptr;
  return result;
}

}  // namespace nav

/*
 * Answers questions about one Detour navmesh: the nearest point on it, the corners of a path, and
 * whether one place connects to another. The constructor takes over the mesh, sets up the query
 * and floods linked polygons into numbered components once, so that reachability later compares
 * numbers instead of searching paths. Point lookups widen a box until they hit something or pass a
 * limit drawn from the mesh size and the point. Const lookups still write to a ring of recent
 * answers and to the shared query, so calls on one mesh must not overlap between threads.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <deque>

#include "platform/engine/Debug.h"

namespace nav {
namespace {

// Bit for bit: -0 and 0 are two points here, a NaN is the NaN it was.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
  // With == a NaN would never match its own entry, and asking for such a point again would use up
  // another place in the ring.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

bool Finite(const engine::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Sizes the stack arrays in FindPath. A longer path comes back cut at this many polygons and is
// then handled as partial.
constexpr int kMaxPathPolys = 1024;
// Bounds the work of one search: when the nodes run out, Detour returns the path to the best
// polygon it reached.
constexpr int kMaxNodes = 4096;

void ToArray(const engine::Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
engine::Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// Nearest point over the polygons of one component.
class ComponentNearest final : public dtPolyQuery {
 public:
  // Only the pointer to the center is kept, so the caller's array must outlive this object.
  ComponentNearest(const NavMesh& mesh, const dtNavMeshQuery& query, const float* center, int component)
      : _mesh(mesh), _query(query), _center(center), _component(component) {}
  // Detour may deliver the polygons in several batches, so the best result so far lives in members
  // and carries over between calls.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      if (_mesh.ComponentOfPoly(refs[i]) != _component) continue;
      float pt[3];
      bool over = false;
      if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, pt, &over))) continue;
      // For a point at height 4 between floors at 0 and 5, both plane distances are 0. The squared
      // height differences are 16 and 1, so the upper floor wins in either order.
      float dx = pt[0] - _center[0], dy = pt[1] - _center[1], dz = pt[2] - _center[2];
      float horizontal = dx * dx + dz * dz;
      // Closest on the plane first; the height only breaks ties (stacked floors).
      if (horizontal < _bestHorizontal - 1e-6f ||
          (std::fabs(horizontal - _bestHorizontal) <= 1e-6f && dy * dy < _bestVertical)) {
        _bestHorizontal = horizontal;
        _bestVertical = dy * dy;
        std::copy(pt, pt + 3, Best);
        Found = true;
      }
    }
  }
  float BestHorizontal() const { return std::sqrt(_bestHorizontal); }
  bool Found = false;
  float Best[3] = {0, 0, 0};

 private:
  const NavMesh& _mesh;
  const dtNavMeshQuery& _query;
  const float* _center;
  int _component;
  float _bestHorizontal = FLT_MAX;
  float _bestVertical = FLT_MAX;
};

}  // namespace

// Takes ownership of the mesh. With a null mesh or a failed query setup, _query stays null and the
// lookups report failure.
NavMesh::NavMesh(dtNavMesh* mesh, int costAreas) : _mesh(mesh), _costAreas(std::max(1, costAreas)) {
  _filter = std::make_unique<dtQueryFilter>();
  _filter->setIncludeFlags(WalkFlag);
  _filter->setExcludeFlags(0);
  if (!_mesh) return;
  _query = dtAllocNavMeshQuery();
  if (!_query || dtStatusFailed(_query->init(_mesh, kMaxNodes))) {
    engine::Debug::LogError("Navigation: the navmesh query could not be set up");
    dtFreeNavMeshQuery(_query);
    _query = nullptr;
    return;
  }
  bool first = true;
  // The const pointer selects Detour's public getTile; on a non-const one, overload resolution
  // would pick the private version and fail to compile.
  const dtNavMesh* cmesh = _mesh;
  for (int i = 0; i < cmesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = cmesh->getTile(i);
    if (!tile || !tile->header) continue;
    _polyCount += tile->header->polyCount;
    engine::Vector3 lo = FromArray(tile->header->bmin), hi = FromArray(tile->header->bmax);
    // The first tile sets the bounds outright, so the members' initial values cannot stretch them.
    if (first) {
      _bmin = lo;
      _bmax = hi;
      first = false;
    } else {
      _bmin = {std::min(_bmin.x, lo.x), std::min(_bmin.y, lo.y), std::min(_bmin.z, lo.z)};
      _bmax = {std::max(_bmax.x, hi.x), std::max(_bmax.y, hi.y), std::max(_bmax.z, hi.z)};
    }
  }
  ComputeComponents();
}

NavMesh::~NavMesh() {
  // The query refers to the mesh, so it is freed first.
  dtFreeNavMeshQuery(_query);
  dtFreeNavMesh(_mesh);
}

// Breadth-first flood over polygon links. Three linked ground polygons and one on its own take two
// ids. -1 marks a polygon not reached yet and remains where no flood arrives.
void NavMesh::ComputeComponents() {
  const dtNavMesh* mesh = _mesh;
  _components.assign(static_cast<size_t>(mesh->getMaxTiles()), {});
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header)
      _components[static_cast<size_t>(i)].assign(static_cast<size_t>(tile->header->polyCount), -1);
  }
  std::deque<dtPolyRef> open;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    dtPolyRef base = mesh->getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (_components[static_cast<size_t>(i)][static_cast<size_t>(p)] >= 0) continue;
      // Off-mesh connections never start a component, but they take the id of a flood that reaches
      // them and so join the ground on both sides.
      if (tile->polys[p].getType() != DT_POLYTYPE_GROUND) continue;
      int id = _componentCount++;
      _components[static_cast<size_t>(i)][static_cast<size_t>(p)] = id;
      open.push_back(base | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        dtPolyRef ref = open.front();
        open.pop_front();
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &t, &poly))) continue;
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = t->links[k].next) {
          dtPolyRef nei = t->links[k].ref;
          if (!nei) continue;
          unsigned int salt, it, ip;
          mesh->decodePolyId(nei, salt, it, ip);
          int& c = _components[it][ip];
          if (c >= 0) continue;
          // Marked when queued rather than when taken out, so a polygon with several neighbours
          // enters the queue once.
          c = id;
          open.push_back(nei);
        }
      }
    }
  }
}

int NavMesh::ComponentOfPoly(uint32_t polyRef) const {
  if (!_mesh || !polyRef || !_mesh->isValidPolyRef(polyRef)) return -1;
  unsigned int salt, it, ip;
  _mesh->decodePolyId(polyRef, salt, it, ip);
  if (it >= _components.size() || ip >= _components[it].size()) return -1;
  return _components[it][ip];
}

bool NavMesh::NearestPoint(const engine::Vector3& p, engine::Vector3& out, uint32_t* polyRef) const {
  // A failed lookup leaves the reference at 0 and does not touch out.
  if (polyRef) *polyRef = 0;
  if (!_query || _polyCount == 0) return false;
  for (const NearestAnswer& a : _nearest)
    if (a.Used && SameBits(a.At, p)) {
      // Failures are remembered too, so a point with no mesh near it does not repeat the whole
      // widening search.
      if (!a.Found) return false;
      out = a.Out;
      if (polyRef) *polyRef = a.Ref;
      return true;
    }
  // The place after the newest entry is reused, so the oldest answer is the one lost.
  NearestAnswer& answer = _nearest[_nearestNext];
  _nearestNext = (_nearestNext + 1) % _nearest.size();
  answer = NearestAnswer{p, {}, 0, false, true};
  answer.Found = FindNearest(p, answer.Out, answer.Ref);
  if (!answer.Found) return false;
  out = answer.Out;
  if (polyRef) *polyRef = answer.Ref;
  return true;
}

bool NavMesh::FindNearest(const engine::Vector3& p, engine::Vector3& out, uint32_t& polyRef) const {
  // The search widens until it passes a bound taken from the point: a point off every number would
  // never reach it.
  if (!Finite(p)) return false;
  float center[3], pt[3];
  ToArray(p, center);
  engine::Vector3 size = _bmax - _bmin;
  // On a mesh 100 by 60, the point (30, 0, 10) gives 200 + 40 = 240. The box doubles from 2 up to
  // 256, is searched at that size, and only then does the lookup give up.
  float limit = std::max({size.x, size.z, 1.0f}) * 2 + std::fabs(p.x) + std::fabs(p.z);
  float ext[3] = {2, 4, 2};
  for (;;) {
    dtPolyRef ref = 0;
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested.
    if (dtStatusSucceed(_query->findNearestPoly(center, ext, _filter.get(), &ref, pt)) && ref) {
      out = FromArray(pt);
      polyRef = ref;
      return true;
    }
    if (ext[0] > limit) return false;
    ext[0] *= 2;
    ext[2] *= 2;
    // Height starts small to favour the point's own floor and grows up to the mesh height plus 4.
    // For a mesh 10 high it goes 4, 4, 8, 14 and stays there.
    ext[1] = std::max(ext[1], std::min(ext[0], size.y + 4));
  }
}

bool NavMesh::FindPath(const engine::Vector3& start, const engine::Vector3& end, std::vector<engine::Vector3>& corners,
                       bool* partial, const dtQueryFilter* filter) const {
  corners.clear();
  if (partial) *partial = false;
  if (!filter) filter = _filter.get();
  engine::Vector3 s, e;
  uint32_t sref = 0, eref = 0;
  if (!NearestPoint(start, s, &sref) || !NearestPoint(end, e, &eref)) return false;
  float spos[3], epos[3];
  ToArray(s, spos);
  ToArray(e, epos);
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  if (dtStatusFailed(_query->findPath(sref, eref, spos, epos, filter, path, &npath, kMaxPathPolys)) || npath == 0)
    return false;
  // The goal's polygon was not reached. The end moves to the closest point of the last polygon
  // that was, so the corners stop on the path instead of heading for the goal.
  if (path[npath - 1] != eref) {
    if (partial) *partial = true;
    float closest[3];
    bool over = false;
    if (dtStatusSucceed(_query->closestPointOnPoly(path[npath - 1], epos, closest, &over)))
      std::copy(closest, closest + 3, epos);
  }
  float straight[kMaxPathPolys * 3];
  int nstraight = 0;
  if (dtStatusFailed(
          _query->findStraightPath(spos, epos, path, npath, straight, nullptr, nullptr, &nstraight, kMaxPathPolys)))
    return false;
  // The first corner is the start as snapped to the mesh, not the point the caller passed.
  for (int i = 0; i < nstraight; ++i) corners.push_back(FromArray(straight + static_cast<ptrdiff_t>(i) * 3));
  return !corners.empty();
}

int NavMesh::ComponentOf(const engine::Vector3& p) const {
  engine::Vector3 pt;
  uint32_t ref = 0;
  if (!NearestPoint(p, pt, &ref)) return -1;
  return ComponentOfPoly(ref);
}

// Callers check _query beforehand. out and horizontalDistance are written only on a hit.
bool NavMesh::NearestInComponent(const engine::Vector3& p, int component, const float* halfExtents,
                                 engine::Vector3& out, float& horizontalDistance) const {
  float center[3];
  ToArray(p, center);
  ComponentNearest q(*this, *_query, center, component);
  _query->queryPolygons(center, halfExtents, _filter.get(), &q);
  if (!q.Found) return false;
  out = FromArray(q.Best);
  horizontalDistance = q.BestHorizontal();
  return true;
}

bool NavMesh::NearestPointInComponent(const engine::Vector3& p, int component, engine::Vector3& out) const {
  if (!_query || component < 0 || component >= _componentCount || !Finite(p)) return false;
  engine::Vector3 size = _bmax - _bmin;
  float limit = std::max({size.x, size.z, 1.0f}) * 2 + std::fabs(p.x) + std::fabs(p.z);
  // Height is generous from the first box on, since candidates are ranked by plane distance and
  // height only settles ties.
  float ext[3] = {2, std::max(4.0f, size.y + 4), 2};
  float d = 0;
  for (;;) {
    // A nearer polygon can lie just outside the box the first hit came from, so search once more
    // with the box grown to that distance.
    if (NearestInComponent(p, component, ext, out, d)) {
      // With a half-width of 2, a hit near the box corner can be 2.7 away while another polygon
      // lies 2.3 straight along x, outside the box. The second search, 2.71 wide, finds it. Its
      // result needs no check because the larger box still contains the first hit.
      float grown[3] = {d + 0.01f, ext[1], d + 0.01f};
      if (grown[0] > ext[0]) NearestInComponent(p, component, grown, out, d);
      return true;
    }
    if (ext[0] > limit) return false;
    ext[0] *= 2;
    ext[2] *= 2;
  }
}

bool NavMesh::NearestPointReachableFrom(const engine::Vector3& start, const engine::Vector3& target,
                                        engine::Vector3& out) const {
  // The start is snapped to the mesh first, so a point off the mesh counts as part of the
  // component nearest to it.
  int component = ComponentOf(start);
  return component >= 0 && NearestPointInComponent(target, component, out);
}

bool NavMesh::IsReachable(const engine::Vector3& center, const engine::Vector3& target, float threshold) const {
  // The negated test also turns away a NaN threshold.
  if (!_query || !(threshold > 0)) return false;
  int component = ComponentOf(center);
  if (component < 0) return false;
  engine::Vector3 size = _bmax - _bmin;
  float ext[3] = {threshold, std::max(4.0f, size.y + 4) + std::fabs(target.y), threshold};
  engine::Vector3 pt;
  float d = 0;
  if (!NearestInComponent(target, component, ext, pt, d)) return false;
  // The box is square but the threshold is a radius: with threshold 1, a polygon 0.9 away on both
  // axes is found, yet at 1.27 it is too far. A distance equal to the threshold also fails.
  return d < threshold;
}

}  // namespace nav

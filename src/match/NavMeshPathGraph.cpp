/*
 * Answers reachability queries from whichever navmesh is active at the moment of the call, using
 * the mesh's component index as the area id.
 */
#include "match/NavMeshPathGraph.h"

#include "platform/navigation/Navigation.h"

NavMeshPathGraph& NavMeshPathGraph::Shared() {
  static NavMeshPathGraph graph;
  return graph;
}

std::optional<int> NavMeshPathGraph::NearestNodeArea(const engine::Vector3& point) {
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  if (!mesh || !mesh->IsValid()) return std::nullopt;
  const int component = mesh->ComponentOf(point);
  // Only a negative index means the point lies on no component; 0 is a valid area.
  if (component < 0) return std::nullopt;
  return component;
}

std::optional<engine::Vector3> NavMeshPathGraph::NearestPointInArea(const engine::Vector3& point, int area) {
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  engine::Vector3 nearest;
  if (!mesh || !mesh->NearestPointInComponent(point, area, nearest)) return std::nullopt;
  return nearest;
}

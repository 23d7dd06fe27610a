#pragma once
// The networked templates of the mode managers (co-op, survive and bounty), their heal area and the
// co-op booster points, and the scene pieces a spawned map brings for the modes: the booster points
// (co-op) and the fire zones.
class ModeTemplates {
 public:
  // Registers the templates (the content catalogue must be loaded) and places the pieces whenever
  // a map is spawned.
  static void AddToMatchScenes();
};

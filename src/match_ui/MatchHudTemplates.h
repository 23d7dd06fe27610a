#pragma once
// The match interface templates of the modes (content templates of kind "UI"): the clock panel, the
// warning hub with its panels, the hunt end's continue-or-victory choice, the skill popup, the level
// bar, the boss and cash status, the next-wave countdown, the revive countdown, the damage flash, the
// live ranking and the hero stat list.
#include <string>

class MatchHudTemplates {
 public:
  // Ranking entries (and slots): the most participants a match has (three bots and the player).
  static constexpr int RankingEntries = 4;
  // Registers every "UI" template of the content pack; answers how many.
  static int RegisterAll();
  static void Register(const std::string& name);
};

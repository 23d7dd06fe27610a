#pragma once
// The places of a finished match, 0-based: the living heroes first, by the match's total XP (equal XP
// keeps the order in which the heroes were registered), then the dead by how long they survived
// (the last to die first).
#include <string>
#include <vector>

class PlayerNetworkObject;

struct PlacingHero {
  int Id = 0;
  int TotalXP = 0;
  bool Dead = false;
};

struct PlacingResult {
  int Place = -1;  // -1: the local player is not among the heroes
  int LivingPlace = -1;
  int DeadPlace = -1;
  int LivingCount = 0;
  int DeadCount = 0;
};

class ResultPlacing {
 public:
  // `heroes` in registration order; `deathOrder` the ids in the order they died.
  static PlacingResult Place(const std::vector<PlacingHero>& heroes, const std::vector<int>& deathOrder, int localId);
  // The live match's heroes (the match manager's participants and its dead list); logs the line
  // of the placing. `localPlayer` receives the local player's networked object when found.
  static PlacingResult PlaceLocalPlayer(PlayerNetworkObject** localPlayer = nullptr);
  static std::string Describe(const PlacingResult& r);
};

#pragma once
// The player's records as the match reads them. The records are loaded before any match; before
// that (no hub, no record) each read answers the value of a new player.
#include <string>

#include "common/Enums.h"

class MatchRecords {
 public:
  // The intro (gameplay) tutorial has been completed.
  static bool IsGamePlayCompleted();
  // The intro tutorial was played to its end: saved in the player's basic record.
  static void SaveGamePlayCompleted();
  // Matches the player has finished (the basic record's TotalPlayedMatch).
  static int TotalPlayedMatchCount();
  // Matches played in that mode's statistics entry (Hunt/HardcoreHunt, Coop, SurvivorIO, BounterHunter;
  // every other mode reads the hunt entry).
  static int ModePlayCount(Enums::GameMode mode);
  // The statistics entry of a mode: hunt 0 (also hardcore hunt and every other mode), co-op 1,
  // survive 2, bounty hunt 3.
  static int StatsModeIndex(Enums::GameMode mode);
  // The player's display name.
  static std::string PlayerName();
};

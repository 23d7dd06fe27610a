#pragma once
// The player's records as the enemy rules read them (a new player's values before they are loaded).
class EnemyPlayerRecords {
 public:
  static bool IsGamePlayCompleted();
  static int TotalPlayedMatchCount();
  // Plays of the survive mode's statistics entry.
  static int SurvivePlayCount();
};

#pragma once
// One bot play style: the life thresholds below which the bot goes to heal, by how many matches the
// player has played and whether the match is in its last 50 seconds.
//
// The style records are shared by every bot that takes the style, so they keep no per-bot state: the
// asking bot passes its own hero's life fill rate.
#include <optional>

#include "platform/engine/Json.h"

enum class AIPlayStyles : int32_t { Defense = 0, Attack = 1, Normal = 2, PlayerChallenger = 3, Stupid = 4 };
enum class AIAvoidStyles : int32_t { Defensive = 0, Normal = 1, Risky = 2 };

GAME_ENUM_NAMES(AIPlayStyles, {AIPlayStyles::Defense, "Defense"}, {AIPlayStyles::Attack, "Attack"},
                {AIPlayStyles::Normal, "Normal"}, {AIPlayStyles::PlayerChallenger, "PlayerChallenger"},
                {AIPlayStyles::Stupid, "Stupid"})
GAME_ENUM_NAMES(AIAvoidStyles, {AIAvoidStyles::Defensive, "Defensive"}, {AIAvoidStyles::Normal, "Normal"},
                {AIAvoidStyles::Risky, "Risky"})

struct AIStyleData {
  static constexpr int LatePhaseSeconds = 50;

  AIPlayStyles AIStyle = AIPlayStyles::Defense;
  float EarlyStartGameHealReqRate = 0;  // played matches 0 or 1, before the late phase
  float EarlyEndGameHealReqRate = 0;    // the same, in the late phase
  float StartGameHealReqRate = 0;       // played matches 2 or 3, before the late phase
  float EndGameHealReqRate = 0;         // the same, in the late phase
  float DefaultHealReqRate = 0;         // from the fifth match on

  // The threshold for a number of played matches.
  float HealThreshold(int playedMatches, bool latePhase) const;
  // True when the fill rate is strictly below the threshold.
  bool CheckHealRequirement(float lifeFillRate, int playedMatches, bool latePhase) const {
    return lifeFillRate < HealThreshold(playedMatches, latePhase);
  }
  // Reads the played-match count and the match clock from the game context.
  bool CheckHealRequirement(float lifeFillRate) const;

  AIAvoidStyles CheckStayInDistanceWithEnemyTreshold(bool latePhase) const;
  AIAvoidStyles CheckStayInDistanceWithEnemyTreshold() const;

  // True when a match clock exists and fewer than 50 whole seconds are left.
  static bool IsLatePhase(std::optional<int> remainingSeconds) {
    return remainingSeconds.has_value() && *remainingSeconds < LatePhaseSeconds;
  }
  static bool CheckRemainingTimeForTutorialMatches();
  static bool CheckShouldCollectStar() { return true; }

  GAME_JSON_RECORD(AIStyleData, AIStyle, EarlyStartGameHealReqRate, EarlyEndGameHealReqRate, StartGameHealReqRate,
                   EndGameHealReqRate, DefaultHealReqRate)
};

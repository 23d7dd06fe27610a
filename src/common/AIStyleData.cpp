/*
 * Turns a style record, the played-match count and the match clock into heal and distance
 * decisions; the overloads that take no phase read the game context and forward to those that do.
 */
#include "common/AIStyleData.h"

#include "common/GameContext.h"

// Both limits are inclusive: with 3 matches played and 49 s left the result is EndGameHealReqRate,
// while with 4 matches it is DefaultHealReqRate in either phase.
float AIStyleData::HealThreshold(int playedMatches, bool latePhase) const {
  if (playedMatches <= 1) return latePhase ? EarlyEndGameHealReqRate : EarlyStartGameHealReqRate;
  if (playedMatches <= 3) return latePhase ? EndGameHealReqRate : StartGameHealReqRate;
  return DefaultHealReqRate;
}

bool AIStyleData::CheckHealRequirement(float lifeFillRate) const {
  return CheckHealRequirement(lifeFillRate, GameContext::TotalPlayedMatchCount(),
                              CheckRemainingTimeForTutorialMatches());
}

AIAvoidStyles AIStyleData::CheckStayInDistanceWithEnemyTreshold(bool latePhase) const {
  switch (AIStyle) {
    case AIPlayStyles::Defense:
      return AIAvoidStyles::Defensive;
    case AIPlayStyles::Attack:
      return latePhase ? AIAvoidStyles::Normal : AIAvoidStyles::Risky;
    case AIPlayStyles::Stupid:
      return AIAvoidStyles::Risky;
    default:
      return AIAvoidStyles::Normal;
  }
}

AIAvoidStyles AIStyleData::CheckStayInDistanceWithEnemyTreshold() const {
  return CheckStayInDistanceWithEnemyTreshold(CheckRemainingTimeForTutorialMatches());
}

bool AIStyleData::CheckRemainingTimeForTutorialMatches() { return IsLatePhase(GameContext::RemainingMatchSeconds()); }

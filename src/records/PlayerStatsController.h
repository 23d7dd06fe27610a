#pragma once
// The profile's statistics: highest trophy gain, hunt first places, play time and the most played
// hero from the device's preferences, the co-op play count from the stats record and the unlocked
// heroes from the heroes record. A second instance destroys its own object.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class PlayerStatsController : public engine::Component, public engine::Singleton<PlayerStatsController> {
 public:
  // Keeps the larger of the stored value and `gainedTrophy`.
  void SetHighestTrophy(int gainedTrophy);
  int GetCurrentHighestTrophy() const;
  // Heroes of the design catalogue that the heroes record holds.
  int GetUnlockedHuntersCount() const;
  void IncreaseCoopPlayCount();
  int GetTotalPlayedCoopCount() const;
  void IncreaseHuntModeFirstPlaceCount();
  int GetHuntModeFirstPlaceCount() const;
  void IncreaseTotalPlayTime(int seconds);
  int GetTotalPlayTime() const;
  // One name per counted match, kept in the played-characters preference.
  void AddMostPlayedCharacter(const std::string& characterName);
  // The most frequent name; among equal counts the one seen first; "" with none.
  std::string GetMostPlayedCharacter() const;

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnDestroy() override { ReleaseInstance(this); }
};

#pragma once
// The claims the progression panels ask for, made here and nowhere else: the season-pass and
// trophy-road claims, quest and bestiary grants, the season-end payout. It shows each reply in the
// reward panel as the service credited it, once it answered (a refused claim shows nothing).
// Persistent.
#include <string>

#include <vector>
#include "common/QuestsData.h"
#include "common/SingleReward.h"

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class ProgressionFlow : public engine::Component, public engine::Singleton<ProgressionFlow> {
 public:
  static ProgressionFlow* Ensure();
  // A claim call ran to its end (answered, the re-reads done): "claimSeasonPass", "claimTrophyRoad".
  static inline engine::Event<const std::string&> OnClaimSettled;
  // The last claim call started; done once the service answered and the re-reads ran.
  const engine::Task<void>& PendingClaim() const { return _claim; }

  void ClaimSeasonPass(int season, int tier, int track);
  void ClaimTrophyRoad(int step);
  // Keyed "list/period/quest"; the service pays its copy of the list's quest once.
  // A paid quest is marked claimed in the quest record.
  void ClaimQuest(int list, const std::string& period, int index, const QuestInfo& quest);
  // Keyed "recurrence/period/species/milestone"; paid within the kills the service saw.
  void ClaimBestiary(int recurrence, const std::string& period, int species, int milestone, const SingleReward& reward);
  void AcceptSeasonEnd(int season);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Settle(std::string function, engine::Task<void> call);
  engine::Task<void> QuestGrant(int list, std::string period, int index, QuestInfo quest);
  engine::Task<void> BestiaryGrant(int recurrence, std::string period, int species, int milestone, SingleReward reward);
  engine::Task<void> _claim;
  engine::Subscriptions _requests;
};

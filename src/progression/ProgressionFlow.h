#pragma once
// The claims the progression panels ask for, made here and nowhere else: the season-pass and
// trophy-road claims, quest and bestiary grants, the season-end payout. It shows each reply in the
// reward panel as the service credited it, once it answered (a refused claim shows nothing).
// Persistent.
#include <functional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "common/QuestsData.h"
#include "common/SingleReward.h"
#include "remote/BestiaryRewardData.h"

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

  // The daily or weekly lists for their running period, as the service stores them: the stored one
  // while its period runs; else a new one (a fresh draw once a period ended, the list in use when no
  // period began yet) the service stores, and the player's progress in that list cleared. Answered
  // with the period (its start), the list and the seconds left.
  static inline engine::Event<int, const std::string&, const std::vector<BestiaryData>&, int> OnBestiaryListReady;
  static inline engine::Event<int, const std::string&, const QuestsData&, int> OnQuestListReady;
  void RefreshBestiaryList(Enums::Recurrence recurrence);
  void RefreshQuestList(Enums::Recurrence recurrence);
  const engine::Task<void>& PendingBestiaryList(Enums::Recurrence recurrence) const {
    return _bestiaryLists[recurrence == Enums::Recurrence::Weekly ? 1 : 0];
  }
  const engine::Task<void>& PendingQuestList(Enums::Recurrence recurrence) const {
    return _questLists[recurrence == Enums::Recurrence::Weekly ? 1 : 0];
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Settle(std::string function, engine::Task<void> call);
  engine::Task<void> QuestGrant(int list, std::string period, int index, QuestInfo quest);
  engine::Task<void> BestiaryGrant(int recurrence, std::string period, int species, int milestone, SingleReward reward);
  struct PeriodList {
    bool Ok = false;
    bool Renewed = false;  // a new period began
    std::string Period;
    std::string Content;
    int SecondsLeft = 0;
  };
  engine::Task<PeriodList> StoredPeriodList(Enums::RefreshTypes type, Enums::Recurrence recurrence,
                                            std::function<std::string(bool expired)> draw);
  engine::Task<void> BestiaryList(Enums::Recurrence recurrence);
  engine::Task<void> QuestList(Enums::Recurrence recurrence);
  engine::Task<void> _claim;
  // Daily, weekly: one refresh of each list at a time.
  engine::Task<void> _bestiaryLists[2] = {engine::Task<void>::Completed(), engine::Task<void>::Completed()};
  engine::Task<void> _questLists[2] = {engine::Task<void>::Completed(), engine::Task<void>::Completed()};
  engine::Subscriptions _requests;
};

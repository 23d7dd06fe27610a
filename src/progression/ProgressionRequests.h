#pragma once
// What the progression panels ask of whoever owns the claims (ProgressionFlow): the panels show and
// raise, the flow calls the service. A view never pays or saves itself.
#include <string>

#include "common/Enums.h"
#include "common/QuestsData.h"
#include "common/SingleReward.h"
#include "platform/engine/Event.h"

struct ProgressionRequests {
  // A pass row's claim button: its EventType (trophy road 4, season free 5, premium 6) and index.
  static inline engine::Event<Enums::PlayerSavedDataType, int> OnPassRowClaimPressed;
  // Season, tier, track (0 free, 1 premium).
  static inline engine::Event<int, int, int> OnSeasonPassClaimRequested;
  // Trophy-road step.
  static inline engine::Event<int> OnTrophyRoadClaimRequested;
  // A quest: its list's save type, the list's period ("" for the fixed lists), its index in the list
  // and the quest as the list holds it (the service pays its own copy's reward).
  static inline engine::Event<int, const std::string&, int, const QuestInfo&> OnQuestClaimRequested;
  // A bestiary milestone: recurrence (0 general, 1 daily, 2 weekly), its period, species, milestone
  // and the reward the list names.
  static inline engine::Event<int, const std::string&, int, int, const SingleReward&> OnBestiaryClaimRequested;
  // A daily (1) or weekly (2) list is needed for its running period: at a tab's first showing, and
  // when its countdown ended.
  static inline engine::Event<int> OnBestiaryListRequested;
  static inline engine::Event<int> OnQuestListRequested;
  // The menu's bestiary started: the kills a match counted live in the held record only; send them.
  static inline engine::Event<> OnHeldBestiaryKillsRequested;
  // A full-screen panel opened (its state) or closed (Home): the menu's frame follows (it hides the
  // bars and the home hero for the season pass and the trophy road).
  static inline engine::Event<Enums::UIState> OnMenuStateRequested;
  // The season-end offer accepted: the ended season's payout.
  static inline engine::Event<int> OnSeasonEndAccepted;
  // The season-end pop-up's close: show the follow-up offer of that type, or the chain of that type
  // is over (the offer manager decides whether a follow-up shows).
  static inline engine::Event<int> OnOfferViewRequested;
  static inline engine::Event<int> OnOfferClosed;
};

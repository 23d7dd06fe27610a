#pragma once
// The menu tutorial's hooks. The menu panels (bestiary, trophy road, season pass, reward panel,
// bottom bar, hero page, mode choice) raise them from any folder; the feature-tutorial steps
// subscribe while they run. `TutorialStateMachine::OnTrophyRoadOpen` and its siblings are these
// same events, declared here so a panel below the front end can raise them.
#include "platform/engine/Event.h"

namespace engine {
class RectTransform;
}

class TutorialEvents {
 public:
  static inline engine::Event<> OnBeastiaryPanelOpened;
  // The claim button the scroll reached, or none.
  static inline engine::Event<engine::RectTransform*> OnBeastiaryPanelScrolledToClaimable;
  // Content type, level.
  static inline engine::Event<int, int> OnBeastiaryRewardClaimed;
  static inline engine::Event<> OnBeastiaryPanelClosed;

  static inline engine::Event<> OnTrophyRoadOpen;
  static inline engine::Event<> OnTrophyRoadDisplayed;
  static inline engine::Event<> OnClaimRewardPressed;
  // Reward index.
  static inline engine::Event<int> OnTrophyRoadRewardClaimed;
  static inline engine::Event<> OnTrophyRoadClosed;
  // The reward panel handed over one reward.
  static inline engine::Event<> OnRewardClaimed;

  static inline engine::Event<> OnSeasonPassButtonPressed;
  static inline engine::Event<> OnSeasonPassRewardsDisplayed;
  // Claimed row index.
  static inline engine::Event<int> OnSeasonPassRewardClaimed;
  static inline engine::Event<> OnSeasonPassButtonClosed;
  static inline engine::Event<> OnQuestsTabPressed;
  static inline engine::Event<> OnDailyTabPressed;
  static inline engine::Event<> OnQuestRewardClaimed;

  // The bottom bar's tab events: raised when the tab is selected, also when it already was.
  static inline engine::Event<> OnBottomHeroButtonPressed;
  static inline engine::Event<> OnHeroPanelInitialized;
  static inline engine::Event<> OnBottomEventsButtonPressed;
  static inline engine::Event<> OnWalletPanelOpened;
  static inline engine::Event<> OnWalletPanelClosed;

  static inline engine::Event<> OnRequiredHeroSelected;
  static inline engine::Event<> OnRequiredHeroConfirmed;
  static inline engine::Event<> OnHeroUpgraded;
  static inline engine::Event<> OnChangeModeButtonPressed;
  static inline engine::Event<> GameModButtonPressed;
};

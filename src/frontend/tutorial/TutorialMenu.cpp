/*
 * Gives the tutorial answers that hold for a menu without panels, and does the work that needs
 * none. Panel commands warn or do nothing, and panel queries return false, 0 or null. The bottom
 * bar, the quest and the saved records are reached for real through their singletons, so a
 * subclass such as MenuTutorial overrides the panel part and inherits the rest.
 */
#include "frontend/tutorial/TutorialMenu.h"

#include "frontend/BottomBarControl.h"
#include "match/QuestManager.h"
#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/QuestsCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
// Looked up anew for each query and possibly null, so callers test the hub first and then the
// controller they need.
CloudSaveController* Hub() { return CloudSaveController::Instance(); }
}  // namespace

// The warning is the whole effect: the caller gets no result to act on.
void TutorialMenu::Missing(const char* what) { engine::Debug::LogWarning("Tutorial: this menu has no {0}", what); }

void TutorialMenu::DisplayCashRallyPanel(bool) { Missing("cash-rally panel"); }
void TutorialMenu::DisplayCorvaniOfferPanel() { Missing("exchange offer panel"); }
// Neither acts nor warns, so a step can call it on any menu; MenuTutorial inherits it as it is.
void TutorialMenu::SetBestiaryScrolling(bool) {}
void TutorialMenu::ScrollBestiaryToClaimable() { Missing("bestiary panel"); }
void TutorialMenu::CloseTrophyRoad() { Missing("trophy road"); }
void TutorialMenu::SeasonPassTutorialStart() { Missing("season pass"); }
void TutorialMenu::SetSeasonPassScrolling(bool) {}
void TutorialMenu::CloseSeasonPass() { Missing("season pass"); }
void TutorialMenu::PrepareSeasonPassQuests(bool) {}
void TutorialMenu::ClosePiggyStore() {}
void TutorialMenu::StartPiggyWheel() { Missing("piggy wheel"); }

void TutorialMenu::SelectMenu(int selectIndex, bool isBarButton) {
  if (BottomBarControl* bar = BottomBarControl::Instance())
    bar->SelectMenu(selectIndex, isBarButton);
  else
    Missing("bottom bar");
}

void TutorialMenu::SetBottomBarActive(bool isActive) {
  // Unlike SelectMenu, this says nothing when there is no bar.
  if (BottomBarControl* bar = BottomBarControl::Instance()) bar->SetActiveState(isActive);
}

void TutorialMenu::CompleteSeasonPassQuest() {
  QuestManager* quests = QuestManager::Instance();
  // Leaves before the save as well, so no record is written for a quest that was not completed.
  if (!quests) return Missing("quest manager");
  // The quest is completed first so that the record saved next already includes it.
  quests->CompleteQuest(Enums::QuestType::PlayerEvents, "SeasonPass", 1, true);
  if (CloudSaveController* hub = Hub(); hub && hub->QuestsDataController)
    (void)hub->QuestsDataController->SavePlayerQuestData();
}

bool TutorialMenu::IsTrophyRoadRewardClaimed(int index) const {
  CloudSaveController* hub = Hub();
  // The tests run left to right and guard each other. A missing hub or controller reads as "not
  // claimed", the same answer as for a reward still waiting; the two queries below follow the same
  // rule.
  return hub && hub->TrophyRoadProgressController && hub->TrophyRoadProgressController->IsPlayerClaimed(index);
}

bool TutorialMenu::HasHero(int heroId) const {
  CloudSaveController* hub = Hub();
  return hub && hub->HeroProgressDataController && hub->HeroProgressDataController->IsHaveCharacter(heroId);
}

bool TutorialMenu::IsSeasonPassRewardClaimed(int track, int index) const {
  CloudSaveController* hub = Hub();
  return hub && hub->SeasonPassProgressController && hub->SeasonPassProgressController->IsRewardClaimed(track, index);
}

int TutorialMenu::SeasonPassClaimNotifCount() const { return 0; }

int TutorialMenu::FirstHeroUpgradeGold() const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // Index 0 is the first level-up. No remote data and no such entry both end in -1, which keeps a
  // real price of 0 distinct from an unknown one.
  const LevelUpRequirement* first = remote ? remote->GetLevelUpRequirementData().GetRequirement(0) : nullptr;
  return first ? first->Gold : -1;
}

// The yes-or-no queries here agree with the null rectangles below: no button, no target.
bool TutorialMenu::EventsPanelHasTutorialButton(Enums::GameMode) const { return false; }
bool TutorialMenu::ChangeModeHasTutorialButton(Enums::GameMode) const { return false; }
engine::RectTransform* TutorialMenu::TrophyRoadTutorialReward() const { return nullptr; }
engine::RectTransform* TutorialMenu::SeasonPassTutorialReward() const { return nullptr; }
engine::RectTransform* TutorialMenu::HeroCard(int) const { return nullptr; }
engine::RectTransform* TutorialMenu::EventsPanelTutorialButton(Enums::GameMode) const { return nullptr; }
engine::RectTransform* TutorialMenu::ChangeModeTutorialButton(Enums::GameMode) const { return nullptr; }
engine::RectTransform* TutorialMenu::CashRallyFirstTaskMask() const { return nullptr; }

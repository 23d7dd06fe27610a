/*
 * Carries out the requests that menu views raise, by changing the player's records. Ensure ties
 * three request events to Rename, StoreMode and CountHeroUpgrade, which can also be called
 * directly. The records hub is looked up on each call, and without it nothing is saved.
 */
#include "frontend/MenuRecordsFlow.h"

#include "common/QuestsConstants.h"
#include "frontend/PlayerNameRule.h"
#include "match/QuestManager.h"
#include "platform/engine/Json.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/QuestsCloudSaveDataController.h"

void MenuRecordsFlow::Ensure() {
  static engine::Subscriptions answers;
  // The static list outlives the call, so a second Ensure finds it filled and returns; subscribing
  // twice would count one hero upgrade twice.
  if (answers.Size() > 0) return;
  answers += MenuRequests::OnRenameRequested.Subscribe([](const std::string& typed) {
    const std::string name = Rename(typed);
    // Without records Rename gives an empty name, and the view then gets no answer.
    if (!name.empty()) MenuRequests::OnNameSaved.Raise(name);
  });
  answers += MenuRequests::OnModeChosen.Subscribe([](Enums::GameMode mode) { StoreMode(mode); });
  answers += MenuRequests::OnHeroUpgraded.Subscribe([](Enums::CharacterType type) { CountHeroUpgrade(type); });
}

std::string MenuRecordsFlow::Rename(const std::string& typed) {
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (!basic) return {};
  const std::string name = PlayerNameRule::Clean(typed, basic->GetPlayerBasicData());
  basic->SetPlayerBasicData(name);
  basic->SavePlayerBasicData();
  return name;
}

void MenuRecordsFlow::StoreMode(Enums::GameMode mode) {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerProgressCloudSaveDataController* progress = hub ? hub->PlayerProgressDataController : nullptr;
  // The mode shown at start also arrives here, and this check spares writing back the value
  // already stored.
  if (progress && progress->GetActiveSelectedMode() != mode)
    progress->SetPlayerProgressData(Enums::PlayerSavedDataType::SelectedMode, static_cast<int>(mode));
}

void MenuRecordsFlow::CountHeroUpgrade(Enums::CharacterType type) {
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  quests->CompleteQuest(Enums::QuestType::PlayerEvents,
                        engine::EnumToString(type) + "," + GromvarConstants::QuestsConstants::HeroUpgrade, 1, true);
  CloudSaveController* hub = CloudSaveController::Instance();
  // Comes after the count, so that the save can include it.
  if (hub && hub->QuestsDataController) hub->QuestsDataController->SavePlayerQuestData();
}

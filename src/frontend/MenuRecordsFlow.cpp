#include "frontend/MenuRecordsFlow.h"

#include "frontend/PlayerNameRule.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"

void MenuRecordsFlow::Ensure() {
  static engine::Subscriptions answers;
  if (answers.Size() > 0) return;
  answers += MenuRequests::OnRenameRequested.Subscribe([](const std::string& typed) {
    const std::string name = Rename(typed);
    if (!name.empty()) MenuRequests::OnNameSaved.Raise(name);
  });
  answers += MenuRequests::OnModeChosen.Subscribe([](Enums::GameMode mode) { StoreMode(mode); });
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
  if (progress && progress->GetActiveSelectedMode() != mode)
    progress->SetPlayerProgressData(Enums::PlayerSavedDataType::SelectedMode, static_cast<int>(mode));
}

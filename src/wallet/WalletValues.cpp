/*
 * Gathers the figures the wallet decides on from several records and the remote configuration.
 * Nothing is cached here: each call looks up its sources again, so two calls may give different
 * answers. Missing sources are handled inside, which spares callers their own null checks.
 */
#include "wallet/WalletValues.h"

#include "records/CloudSaveController.h"
#include "records/ImpactCloudSaveDataController.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "records/USDCloudSaveController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
CloudSaveController* Hub() { return CloudSaveController::Instance(); }
}  // namespace

float WalletValues::Balance() {
  CloudSaveController* hub = Hub();
  return hub && hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0f;
}

std::string WalletValues::VerifiedPayId() {
  CloudSaveController* hub = Hub();
  return hub && hub->PlayerAuthDataController ? hub->PlayerAuthDataController->AuthData.Data.CorvaniID : std::string();
}

TransectionHistoryData WalletValues::History() {
  CloudSaveController* hub = Hub();
  return hub && hub->TransactionHistoryDataController
             ? hub->TransactionHistoryDataController->GetPlayerTransectionData()
             : TransectionHistoryData{};
}

bool WalletValues::HasSuccessfulTransfer() {
  // Transactions is a data member of the returned temporary, so the loop keeps the whole temporary
  // alive. An accessor returning a reference would not ensure that in older C++ standards.
  for (const CS_PlayerTransectionsData& row : History().Transactions)
    if (row.S == 0) return true;
  return false;
}

float WalletValues::GetMinTransfer() {
  CloudSaveController* hub = Hub();
  // True once the impact record reports the NewUser task as completed, and false while that record
  // is missing.
  bool isNewUser =
      hub && hub->ImpactDataController && hub->ImpactDataController->IsTaskCompleted(ImpactDataType::NewUser);
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  RemoteGameConfigData config = remote ? remote->GameConfigData : RemoteGameConfigData{};
  return config.GetMinTransfer(isNewUser, HasSuccessfulTransfer());
}

int WalletValues::TransferBlockDuration() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData.TransferBlockDuration : 0;
}

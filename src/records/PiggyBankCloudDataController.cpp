#include "records/PiggyBankCloudDataController.h"

#include "platform/engine/DateTime.h"
#include "records/CloudDataConstants.h"
#include "services/RemoteConfigDataManager.h"

using GromvarConstants::CloudDataConstants;

namespace {
PiggyBankRemoteData RemoteSettings() {
  if (auto* remote = RemoteConfigDataManager::Instance()) return remote->PiggyBankData;
  return PiggyBankRemoteData{};
}
bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
}  // namespace

PiggyBankCloudDataController::PiggyBankCloudDataController()
    : CloudRecordController(CloudDataConstants::CS_PiggyBankData, "PiggyBankData",
                            "Cloud save PiggyBank data data fetch error: {0}") {
  CreateNewData();
}

void PiggyBankCloudDataController::CreateNewData() {
  ::PiggyBankData fresh;
  fresh.InventoryItems = std::vector<PiggyBankInventoryItem>{};
  _held.Data = std::move(fresh);
}

void PiggyBankCloudDataController::Init(bool isExist) {
  if (isExist) {
    if (SetInitialData()) FillMissingTimes(_held.Data);
  } else {
    CreateNewData();
    SetNewRecord(_held.Data);
    ResetPiggyBank();
  }
  OnPiggyBankDataUpdated.Raise();
}

void PiggyBankCloudDataController::FillMissingTimes(::PiggyBankData& d) const {
  engine::DateTime now = engine::DateTime::UtcNow();
  if (IsEmpty(d.BankStartTime)) d.BankStartTime = now.ToString();
  if (IsEmpty(d.BankExpireTime)) d.BankExpireTime = now.AddSeconds(RemoteSettings().ExpireDuration).ToString();
}

void PiggyBankCloudDataController::ResetPiggyBank() {
  PiggyBankRemoteData settings = RemoteSettings();
  engine::DateTime now = engine::DateTime::UtcNow();
  ::PiggyBankData& d = _held.Data;
  d.TotalSaving = 0;
  d.BankSize = settings.DefaultSize;
  d.BankStartTime = now.ToString();
  d.BankExpireTime = now.AddSeconds(settings.FlashEffect).ToString();
  d.RewardMultiplier = 1;
  if (!d.InventoryItems) d.InventoryItems = std::vector<PiggyBankInventoryItem>{};
  SavePiggyBankData();
}

engine::Task<bool> PiggyBankCloudDataController::SavePiggyBankData() {
  bool saved = co_await SaveRecord().Guard(this);
  if (saved) OnPiggyBankDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PiggyBankCloudDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome != RecordReadOutcome::Failed) OnPiggyBankDataUpdated.Raise();
  co_return outcome;
}

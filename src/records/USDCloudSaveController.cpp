#include "records/USDCloudSaveController.h"

#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/RecordJson.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

USDCloudSaveController::USDCloudSaveController()
    : CloudSaveDataBaseController(CloudDataConstants::CS_PlayerUSDData, "Cloud save USD data data fetch error: {0}") {}

void USDCloudSaveController::Init(bool isExist) {
  if (isExist) {
    const std::string* text = LoadedText();
    std::optional<float> value = text ? RecordJson::ParseNumber(*text, Key()) : std::nullopt;
    if (!value) {
      MarkUnreadable();
      return;
    }
    USDData.Data = *value;
    MarkLoaded();
    return;
  }
  MarkLoaded();
  ResetUSDData();
}

std::string USDCloudSaveController::LocalText() const { return RecordJson::NumberToJson(USDData.Data).dump(); }

engine::Task<RecordReadOutcome> USDCloudSaveController::UpdateData() {
  CloudSaveController* hub = Hub();
  if (!hub) co_return RecordReadOutcome::Failed;
  auto reading = hub->RetrieveUSDData(Key());
  CloudUSDRead read = co_await reading.Guard(this);
  if (!read.Fresh) {
    MarkStale("the balance could not be read");
    co_return RecordReadOutcome::Failed;
  }
  USDData.Data = read.Value;
  MarkLoaded();
  CloudSaveController::OnUSDDataUpdated.Raise();
  co_return RecordReadOutcome::Fresh;
}

engine::Task<void> USDCloudSaveController::IncreaseUSD(float increaseAmount) {
  IRecordServerCalls* code = RecordServices::ServerCalls;
  if (!code) co_return;
  bool increased = co_await code->CloudCodeIncreaseUSD(increaseAmount, {}).Guard(this);
  if (increased) CloudSaveController::OnUSDDataUpdated.Raise();
}

engine::Task<bool> USDCloudSaveController::ResetUSDData() {
  USDData.Data = 0;
  if (!CanSave()) return engine::Task<bool>::FromResult(false);
  return SaveJson(RecordJson::NumberToJson(0.0f));
}

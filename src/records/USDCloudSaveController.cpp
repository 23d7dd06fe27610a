/*
 * Keeps the dollar balance as a single number and applies a one-off reset rule to it. Init takes
 * the stored number or starts at 0, then ApplyUSDResetRule compares the account's creation with a
 * remote reset time and chooses a marker. The follow-up coroutines wait for the hub's
 * initialisation, reset the piggy bank if there is one, and only then set the marker in the basic
 * record. A run that stops earlier leaves the marker at 0.
 */
#include "records/USDCloudSaveController.h"

#include "common/GameContext.h"
#include "platform/engine/Debug.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudDataConstants.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/RecordJson.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

USDCloudSaveController::USDCloudSaveController()
    : CloudSaveDataBaseController(CloudDataConstants::CS_PlayerUSDData, "Cloud save USD data data fetch error: {0}") {}

void USDCloudSaveController::Init(bool isExist) {
  if (isExist) {
    const std::string* text = LoadedText();
    std::optional<float> value = text ? RecordJson::ParseNumber(*text, Key()) : std::nullopt;
    // Missing or unparsable text ends Init before the reset rule, so a bad read is not treated as
    // a balance of 0.
    if (!value) {
      MarkUnreadable();
      return;
    }
    USDData.Data = *value;
    MarkLoaded();
    ApplyUSDResetRule();
    return;
  }
  MarkLoaded();
  ResetUSDData();
  ApplyUSDResetRule();
}

void USDCloudSaveController::ApplyUSDResetRule() {
  CloudSaveController* hub = Hub();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  // A nonzero marker means the rule has already been settled for this player.
  if (!basic || basic->BasicData.Data.IsResetUSD != 0) return;
  std::string resetText = RecordServices::RemoteTables ? RecordServices::RemoteTables->GetUSDResetTime() : "";
  std::optional<engine::DateTime> created = GameContext::Account().CreatedAt;
  // Leaving here sets no marker, so the rule stays open for a later load.
  if (resetText.empty() || !created) return;
  bool exactForm = resetText.size() == 19 && resetText[4] == '-' && resetText[7] == '-' && resetText[10] == ' ' &&
                   resetText[13] == ':' && resetText[16] == ':';
  std::optional<engine::DateTime> resetTime = exactForm ? engine::DateTime::Parse(resetText) : std::nullopt;
  if (!resetTime) {
    engine::Debug::LogError("USD reset time '{0}' is not of the form yyyy-MM-dd HH:mm:ss; no reset", resetText);
    return;
  }
  // Whole seconds from account creation to the reset time; negative when the account is newer. An
  // account created two days before it gives 172800: a balance of 5 is reset, while 0.4 gets the
  // notice and marker 2.
  auto c = static_cast<int64_t>((*resetTime - *created).TotalSeconds());
  if (c >= 0 && USDData.Data >= 1.0f) {
    OnUSDResetNoticeRequested.Raise();
    ResetUSDDataForBugSolved();
    return;
  }
  // Marker 3 covers the rest: accounts newer than the reset time, and balances below 1 on accounts
  // less than a day older than it. FinishResetRule still resets the piggy bank for them.
  int marker = 3;
  if (c > 86399 && USDData.Data < 1.0f) {
    OnUSDResetNoticeRequested.Raise();
    marker = 2;
  }
  FinishResetRule(marker);
}

engine::Task<void> USDCloudSaveController::ResetUSDDataForBugSolved() {
  // The piggy bank is initialised after the dollar balance: the rule goes on once it is loaded.
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  co_await hub->AfterInitialisation().Guard(this);
  // Kept because ResetUSDData zeroes the local balance before the save is known to have worked.
  const float before = USDData.Data;
  bool saved = co_await ResetUSDData().Guard(this);
  RecordReadOutcome read = co_await UpdateData().Guard(this);
  if (read != RecordReadOutcome::Fresh) {
    // Nothing shows what the service holds: the marker stays 0 and the rule runs at the next load.
    if (!saved) USDData.Data = before;
    engine::Debug::LogWarning("The USD reset is not confirmed: the balance could not be read back");
    co_return;
  }
  // The value read back decides, not the result of the save: a failed save still passes if the
  // service already holds 0.
  if (USDData.Data != 0) {
    engine::Debug::LogWarning("The USD reset is not confirmed: the service holds {0}", USDData.Data);
    co_return;
  }
  co_await FinishResetRule(1).Guard(this);
}

engine::Task<void> USDCloudSaveController::FinishResetRule(int marker) {
  CloudSaveController* hub = Hub();
  if (!hub) co_return;
  co_await hub->AfterInitialisation().Guard(this);
  // Looked up again after the wait instead of relying on the pointer taken before it.
  hub = Hub();
  PiggyBankCloudDataController* piggy = hub ? hub->PiggyBankController : nullptr;
  if (piggy) {
    bool reset = co_await piggy->ResetPiggyBankThroughService().Guard(this);
    if (!reset) {
      engine::Debug::LogWarning("The USD reset rule is not finished: the piggy bank reset was not read back");
      co_return;
    }
  }
  hub = Hub();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (!basic) co_return;
  // Set last, since any nonzero value stops ApplyUSDResetRule at its first check.
  basic->BasicData.Data.IsResetUSD = marker;
  co_await basic->SavePlayerBasicData().Guard(this);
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
  bool increased = co_await code->CloudCodeIncreaseUSDFrom(increaseAmount, "reward").Guard(this);
  if (increased) CloudSaveController::OnUSDDataUpdated.Raise();
}

engine::Task<bool> USDCloudSaveController::ResetUSDData() {
  USDData.Data = 0;
  // The local balance is already 0 here, even when saving is not possible and the result is false.
  if (!CanSave()) return engine::Task<bool>::FromResult(false);
  return SaveJson(RecordJson::NumberToJson(0.0f));
}

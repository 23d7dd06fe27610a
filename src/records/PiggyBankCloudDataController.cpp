/*
 * Holds the piggy bank and changes it in two ways. Gains and plain resets edit the held copy and
 * save it, after which the service's bank is read back over it. Using an item, breaking the bank
 * and the service reset go through server calls that decide the result. Settings come from the
 * remote tables at each use, and OnPiggyBankDataUpdated tells listeners to look at the held bank
 * again.
 */
#include "records/PiggyBankCloudDataController.h"

#include <cmath>
#include <optional>

#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "records/CloudDataConstants.h"
#include "records/RecordServices.h"

using GromvarConstants::CloudDataConstants;

namespace {
// Without remote tables the settings type's own defaults apply, so callers need no null check.
PiggyBankRemoteData RemoteSettings() {
  if (auto* remote = RecordServices::RemoteTables) return remote->GetPiggyBankRemoteData();
  return PiggyBankRemoteData{};
}
bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
}  // namespace

PiggyBankCloudDataController::PiggyBankCloudDataController()
    : CloudRecordController(CloudDataConstants::CS_PiggyBankData, "PiggyBankData",
                            "Cloud save PiggyBank data data fetch error: {0}") {
  CreateNewData();
}

// The inventory is set to an empty list, not left without a value. The leading :: is needed
// because the class has a member with the same name as the record type.
void PiggyBankCloudDataController::CreateNewData() {
  ::PiggyBankData fresh;
  fresh.InventoryItems = std::vector<PiggyBankInventoryItem>{};
  _held.Data = std::move(fresh);
}

void PiggyBankCloudDataController::Init(bool isExist) {
  if (isExist) {
    // Times are filled in only after a successful read; the event below is raised even when the
    // read failed.
    if (SetInitialData()) FillMissingTimes(_held.Data);
  } else {
    CreateNewData();
    SetNewRecord(_held.Data);
    ResetPiggyBank();
  }
  OnPiggyBankDataUpdated.Raise();
}

// Each time is filled on its own. A bank with a start but no expiry expires ExpireDuration seconds
// from now, not from its start.
void PiggyBankCloudDataController::FillMissingTimes(::PiggyBankData& d) const {
  engine::DateTime now = engine::DateTime::UtcNow();
  if (IsEmpty(d.BankStartTime)) d.BankStartTime = now.ToString();
  if (IsEmpty(d.BankExpireTime)) d.BankExpireTime = now.AddSeconds(RemoteSettings().ExpireDuration).ToString();
}

void PiggyBankCloudDataController::ResetPiggyBank() {
  // The held bank is reset before the save starts, so callers see the new bank as soon as this
  // returns, while the save may still be running.
  ResetHeldBank();
  SavePiggyBankData();
}

engine::Task<bool> PiggyBankCloudDataController::ResetPiggyBankThroughService() {
  if (LoadState() != RecordLoadState::Loaded) {
    engine::Debug::LogWarning("The piggy bank was not reset: its record is not loaded");
    co_return false;
  }
  IRecordServerCalls* code = RecordServices::ServerCalls;
  if (!code) co_return false;
  // The service holds the bank and resets it; what it holds is read back.
  bool reset = co_await code->CloudCodeResetPiggyBankOnce().Guard(this);
  if (!reset) co_return false;
  RecordReadOutcome read = co_await UpdateData().Guard(this);
  // False can also mean that the service did reset the bank but the re-read failed, so it is no
  // proof that the old bank still stands.
  co_return read == RecordReadOutcome::Fresh&& _held.Data.TotalSaving == 0;
}

void PiggyBankCloudDataController::ResetHeldBank() {
  PiggyBankRemoteData settings = RemoteSettings();
  engine::DateTime now = engine::DateTime::UtcNow();
  ::PiggyBankData& d = _held.Data;
  d.TotalSaving = 0;
  d.BankSize = settings.DefaultSize;
  d.BankStartTime = now.ToString();
  d.BankExpireTime = now.AddSeconds(settings.FlashEffect).ToString();
  d.RewardMultiplier = 1;
  // Existing items are carried into the new bank; only a list without a value is replaced.
  if (!d.InventoryItems) d.InventoryItems = std::vector<PiggyBankInventoryItem>{};
}

engine::Task<bool> PiggyBankCloudDataController::SavePiggyBankData() {
  bool saved = co_await SaveRecord().Guard(this);
  // The service keeps the bank it holds whatever a save sends: what it holds is read back.
  if (saved) co_await ReRead().Guard(this);
  if (saved) OnPiggyBankDataUpdated.Raise();
  co_return saved;
}

engine::Task<RecordReadOutcome> PiggyBankCloudDataController::UpdateData() {
  auto outcome = co_await ReRead().Guard(this);
  if (outcome != RecordReadOutcome::Failed) OnPiggyBankDataUpdated.Raise();
  co_return outcome;
}

void PiggyBankCloudDataController::SavingGained(float amount) {
  // A NaN or infinity added once would stay in the sum and in later payouts. Negative amounts are
  // accepted: 10.5 with -2 gives 8.5.
  if (!std::isfinite(amount)) {
    engine::Debug::LogError("Piggy bank saving not changed: the amount is not a number");
    return;
  }
  _held.Data.TotalSaving += amount;
  SavePiggyBankData();
}

// The reference points into the vector, so it must not be kept across another append or a re-read
// that replaces the record.
PiggyBankInventoryItem& PiggyBankCloudDataController::GetInventoryItemData(PiggyBankInventoryType type) {
  auto& items = _held.Data.InventoryItems;
  if (!items) items = std::vector<PiggyBankInventoryItem>{};
  for (PiggyBankInventoryItem& item : *items)
    if (item.Id == type) return item;
  items->push_back(PiggyBankInventoryItem{type, 0});
  return items->back();
}

void PiggyBankCloudDataController::InventoryGained(PiggyBankInventoryType type, int amount) {
  PiggyBankInventoryItem& item = GetInventoryItemData(type);
  item.Amount = engine::SaturatingToInt(static_cast<double>(item.Amount) + amount);
  SavePiggyBankData();
}

engine::Task<bool> PiggyBankCloudDataController::InventoryUsed(PiggyBankInventoryType type, int amount) {
  // Exactly one item can be used per call: an amount of 2 is refused even with five held. The
  // lookup may append an entry with Amount 0, which then fails this test.
  if (amount != 1 || GetInventoryItemData(type).Amount < amount) {
    engine::Debug::Log("Cannot use inventory Item. Not enough item");
    co_return false;
  }
  // The service holds the bank: it spends the item and applies it once; the record is read back.
  if (type == PiggyBankInventoryType::Hammer) co_return co_await BreakWithHammer().Guard(this);
  IRecordServerCalls* code = RecordServices::ServerCalls;
  if (!code) {
    engine::Debug::LogError("The piggy item was not used: the server-side function client is missing");
    co_return false;
  }
  // The held amount is not lowered here; the result is the service's answer alone.
  co_return co_await code->CloudCodeUsePiggyItem(static_cast<int>(type)).Guard(this);
}

engine::Task<bool> PiggyBankCloudDataController::ActivateUsedInventoryItem(PiggyBankInventoryType type) {
  const PiggyBankRemoteData settings = RemoteSettings();
  ::PiggyBankData& d = _held.Data;
  switch (type) {
    case PiggyBankInventoryType::Hammer:
      return BreakWithHammer();
    case PiggyBankInventoryType::Beefy:
      // Effects add up instead of multiplying: with a NerdyEffect of 0.5, two uses take the
      // multiplier from 1 to 2, not to 2.25.
      d.BankSize += settings.BeefyEffect;
      break;
    case PiggyBankInventoryType::Nerdy:
      d.RewardMultiplier += settings.NerdyEffect;
      break;
    case PiggyBankInventoryType::Flash: {
      // Flash extends the stored expiry: 12:00:00 with an effect of 3600 becomes 13:00:00,
      // whatever the time is now. The optional is tested before it is dereferenced.
      std::optional<engine::DateTime> expiry =
          d.BankExpireTime ? engine::DateTime::Parse(*d.BankExpireTime) : std::nullopt;
      if (!expiry) {
        engine::Debug::LogWarning("Piggy bank expiry \"{0}\" is not a time; the Flash counts from now",
                                  d.BankExpireTime.value_or(""));
        expiry = engine::DateTime::UtcNow();
      }
      d.BankExpireTime = expiry->AddSeconds(settings.FlashEffect).ToString();
      break;
    }
  }
  return engine::Task<bool>::FromResult(true);
}

engine::Task<bool> PiggyBankCloudDataController::BreakWithHammer() {
  // One break at a time: a second Hammer while the first credit is on its way would pay twice.
  if (_hammerInFlight) {
    engine::Debug::LogWarning("The piggy bank is already being broken; this Hammer is not used");
    co_return false;
  }
  IRecordServerCalls* code = RecordServices::ServerCalls;
  if (!code) {
    engine::Debug::LogError("The piggy bank was not broken: the server-side function client is missing");
    co_return false;
  }
  // What the panel shows; the service pays from its own bank, named by its start time.
  const float payout = _held.Data.TotalSaving * _held.Data.RewardMultiplier;
  // Nothing suspends between the test above and this line, so a second call on the same thread
  // can't slip in between. The flag is cleared before the answer is examined, so a refused break
  // can be tried again.
  _hammerInFlight = true;
  bool credited = co_await code->CloudCodeBreakPiggyBank(_held.Data.BankStartTime.value_or(""), payout).Guard(this);
  _hammerInFlight = false;
  if (!credited) {
    engine::Debug::LogError(
        "The piggy bank was not broken: the credit of {0} USD failed; the saving and the Hammer stay",
        engine::ShortestText(payout));
    co_return false;
  }
  co_return true;
}

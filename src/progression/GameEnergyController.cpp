/*
 * Keeps the energy amount and its countdown in step with one stored refill time. A check starts
 * once the records are loaded: SetCurrentEnergy credits the full periods that have passed, then
 * CheckEnergyState hides the countdown or starts it. Local changes go through AddEnergy, which
 * writes the bank at once and starts SyncWithService, and that moves the bank to the service's
 * answer. The amount is read from the bank each time, while the time lives in the player prefs and
 * must move on with each credit, or the same period would count twice.
 */
#include "progression/GameEnergyController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/sdk/LocalizedText.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudCodeManager.h"
#include "services/TextLocalizationManager.h"

namespace {
// Null while the hub is missing, so callers test the result before each use.
PlayerBankCloudSaveController* Bank() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub ? hub->BankDataController : nullptr;
}
}  // namespace

GameEnergyController* GameEnergyController::CreateDefault(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("GameEnergyController", parent);
  engine::GameObject* amount = engine::GameObject::Create("CurrentEnergyText", &root->GetTransform());
  engine::GameObject* countdown = engine::GameObject::Create("RemainingTimeForNextEnergyText", &root->GetTransform());
  countdown->SetActive(false);
  auto* controller = root->AddComponent<GameEnergyController>();
  controller->Wire(amount->AddComponent<engine::Text>(), countdown->AddComponent<engine::Text>());
  return controller;
}

void GameEnergyController::Wire(engine::Text* currentEnergyText, engine::Text* remainingTimeText) {
  _currentEneryText = currentEnergyText;
  _remainingTimeForNextEnergyText = remainingTimeText;
}

// SetCurrentEnergy divides by this value, so it must stay above zero.
int GameEnergyController::RefreshSeconds() { return GromvarConstants::AppConstants::EnergyRefreshTime; }

// The records may load before or after this component starts. The subscription covers the later
// case and Start the earlier one; if both run, the second check finds the stored time already
// moved on.
void GameEnergyController::OnEnable() {
  _recordsLoaded = CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { Initialize(); });
}

void GameEnergyController::OnDisable() { _recordsLoaded.Reset(); }

void GameEnergyController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) Initialize();
}

// Reads 0 without a bank, which callers cannot tell from an empty one. The bank's float loses its
// fraction here.
int GameEnergyController::Energy() const {
  PlayerBankCloudSaveController* bank = Bank();
  return bank ? static_cast<int>(bank->GetBankData(Enums::RewardType::TokenBoost)) : 0;
}

// A negative delta takes energy away, which SetCurrentEnergy uses to cut an amount above the
// maximum. A zero delta returns before the sync, so a check that changes nothing makes no service
// call.
void GameEnergyController::AddEnergy(int delta) {
  if (delta == 0) return;
  // Shown at once; the service refills by its own clock and its answer is the energy.
  if (PlayerBankCloudSaveController* bank = Bank())
    bank->AddRewardBankData(Enums::RewardType::TokenBoost, static_cast<float>(delta), false);
  _sync = SyncWithService();
}

engine::Task<void> GameEnergyController::SyncWithService() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) co_return;
  // No answer ends the sync here, and the local amount stands.
  auto state = co_await code->CloudCodeRefillEnergy().Guard(this);
  if (!state) co_return;
  if (PlayerBankCloudSaveController* bank = Bank()) {
    // The bank is changed by differences, so the correction is the gap: local 130 against 120 from
    // the service adds -10. It goes straight to the bank because AddEnergy would start another
    // sync.
    const int local = Energy();
    if (local != state->Energy)
      bank->AddRewardBankData(Enums::RewardType::TokenBoost, static_cast<float>(state->Energy - local), false);
  }
  SetEnergyText();
}

void GameEnergyController::StoreRefillTimeNow() {
  PlayerPrefsManager::SetLastEnergyRecoveryTime(engine::DateTime::UtcNow().ToGeneralString());
}

// Reading can also write: an unreadable or future time is replaced by now and counts as 0 seconds.
// The countdown comes through here every second by GetRemainingTimeForNextEnergy, so such a time
// is repaired on its first read.
int GameEnergyController::GetElapsedTime() {
  _lastEnergyRecoveredTimeInString = PlayerPrefsManager::LastEnergyRecoveryTime();
  std::optional<engine::DateTime> last = engine::DateTime::Parse(_lastEnergyRecoveredTimeInString);
  const engine::DateTime now = engine::DateTime::UtcNow();
  if (!last) {
    engine::Debug::LogError("LastEnergyRecoveryTime \"{0}\" does not read as a time; the refill counts from now",
                            _lastEnergyRecoveredTimeInString);
    StoreRefillTimeNow();
    return 0;
  }
  const double seconds = (now - *last).TotalSeconds();
  if (seconds < 0) {
    // A refill time ahead of the clock would hold the refill back until then: it counts from now.
    engine::Debug::LogWarning("LastEnergyRecoveryTime {0} lies in the future; the refill counts from now",
                              _lastEnergyRecoveredTimeInString);
    StoreRefillTimeNow();
    return 0;
  }
  // The cap keeps the conversion inside the range of int, which ends near 2.147e9, however old the
  // stored time is.
  return static_cast<int>(std::min(seconds, 2.0e9));
}

bool GameEnergyController::SetCurrentEnergy() {
  int e = Energy();
  // An amount of -1 is filled to the maximum: adding 201 gives 200. Setting e to 200 as well makes
  // the next test add nothing and return true.
  if (e == -1) {
    AddEnergy(PlayerMaxEnergy + 1);
    e = PlayerMaxEnergy;
  }
  // Anything above the maximum is cut back, so 230 gets -30.
  if (e >= PlayerMaxEnergy) {
    AddEnergy(PlayerMaxEnergy - e);
    return true;
  }
  // Only full periods count. With 100 energy and two and a half periods gone, periods is 2, the
  // amount becomes 160 and the stored time moves on by two periods, which leaves the half to count
  // later.
  const int periods = GetElapsedTime() / RefreshSeconds();
  if (periods <= 0) return false;
  // The sum is made in 64 bits because 30 times a large period count can pass the range of int.
  // The cap then applies: 190 plus one period gives 200, not 220.
  const int refilled = static_cast<int>(std::min<int64_t>(
      static_cast<int64_t>(e) + static_cast<int64_t>(PlayerRecoveryEnergy) * periods, PlayerMaxEnergy));
  // The hours counted move the stored time on, so a second check does not count them again.
  if (std::optional<engine::DateTime> last = engine::DateTime::Parse(_lastEnergyRecoveredTimeInString))
    PlayerPrefsManager::SetLastEnergyRecoveryTime(
        last->AddSeconds(static_cast<double>(periods) * RefreshSeconds()).ToGeneralString());
  // This comes after the time has moved on. The result is false even when this credit fills the
  // energy, since true means it was full before.
  AddEnergy(refilled - e);
  return false;
}

void GameEnergyController::CheckEnergyState() {
  if (SetCurrentEnergy()) {
    // While energy is full the refill time is kept at now, so time spent full earns nothing once
    // energy is used.
    StoreRefillTimeNow();
    DisableEnergyCheck();
  } else if (Energy() < PlayerMaxEnergy - PlayerRecoveryEnergy) {
    EnableEnergyCheck();
    StartCountdown();
  }
  SetEnergyText();
}

void GameEnergyController::SetEnergyText() {
  if (!_currentEneryText) return;
  _currentEneryText->SetText("<color=#62FF70>" + std::to_string(Energy()) + "<color=#FFFFFF80>/" +
                             std::to_string(PlayerMaxEnergy));
}

void GameEnergyController::EnableEnergyCheck() {
  if (_remainingTimeForNextEnergyText) _remainingTimeForNextEnergyText->GetGameObject().SetActive(true);
}

void GameEnergyController::DisableEnergyCheck() {
  if (_remainingTimeForNextEnergyText) _remainingTimeForNextEnergyText->GetGameObject().SetActive(false);
}

bool GameEnergyController::IsCountdownShown() const {
  return _remainingTimeForNextEnergyText && _remainingTimeForNextEnergyText->GetGameObject().ActiveSelf();
}

void GameEnergyController::StartCountdown() {
  // One countdown at a time: a new check restarts it from the stored refill time.
  StopCoroutine(_countdown);
  // Set here because the routine clears it only when it runs to its own end, not when it is
  // stopped.
  _countdownRunning = true;
  _countdown = StartCoroutine(UpdateRemainingTimeForNextEnergy());
}

engine::Routine GameEnergyController::UpdateRemainingTimeForNextEnergy() {
  sdk::LocalizedText* localized = nullptr;
  if (_remainingTimeForNextEnergyText) {
    // The key is bound once for this controller; later countdowns only look up the localized text
    // and change its TIME parameter.
    if (!_countdownBound) {
      if (TextLocalizationManager* texts = TextLocalizationManager::Instance())
        texts->SetKeyTranslation(&_remainingTimeForNextEnergyText->GetTransform(), "TIME_GAIN_BATTLE_TOKEN");
      _countdownBound = true;
    }
    localized = _remainingTimeForNextEnergyText->GetGameObject().GetComponent<sdk::LocalizedText>();
  }
  while (true) {
    while (true) {
      // The rest is worked out from the stored time on every pass, not counted down, so late
      // frames or a long pause cannot make it drift.
      const int remaining = GetRemainingTimeForNextEnergy();
      if (localized) localized->SetParameter("TIME", Utilities::GetRemainingTimeInString(remaining, false));
      if (remaining <= 0) break;
      co_await engine::WaitForSeconds(1);
    }
    AddEnergy(PlayerRecoveryEnergy);
    // The time must be stored before SetCurrentEnergy, which would otherwise find the finished
    // period still open and credit it again. With 0 seconds elapsed that call only trims: 180 plus
    // 30 is 210, and it takes 10 off.
    StoreRefillTimeNow();
    SetCurrentEnergy();
    SetEnergyText();
    // At 170 or less the next period is counted at once.
    if (Energy() > PlayerMaxEnergy - PlayerRecoveryEnergy) break;
    EnableEnergyCheck();
  }
  DisableEnergyCheck();
  _countdownRunning = false;
}

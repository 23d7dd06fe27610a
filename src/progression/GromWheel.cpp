#include "progression/GromWheel.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
constexpr float CloseSequenceSeconds = 0.35f + 0.075f;

void AfterGromWheelSteps(int step) {
  if (auto* analytics = CloudAnalyticsController::Product()) analytics->AfterGromWheelSteps(step);
}
}  // namespace

GromWheel* GromWheel::CreateDefault() { return engine::GameObject::Create("GromWheel")->AddComponent<GromWheel>(); }

void GromWheel::ResetUSDMultiplyData() { PlayerPrefsManager::SetUSDMultiply(1); }

bool GromWheel::CanDisplayWheel() const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  if (remote && remote->GameConfigData.GromWheelDisabled) return false;
  return PlayerPrefsManager::USDMultiply() <= 1;
}

int GromWheel::CalculateGainPieceIndex(const std::vector<float>& probabilities, float r) {
  float acc = 1;
  for (size_t i = 0; i < probabilities.size(); ++i) {
    acc -= probabilities[i];
    if (r >= acc) return static_cast<int>(i);
  }
  return 0;
}

int GromWheel::ScriptedIndex(const SingleWheelData& data, int handedOut) {
  if (handedOut < 0 || handedOut >= static_cast<int>(data.ManuelGainRewardIndexes.size())) return -1;
  return data.ManuelGainRewardIndexes[static_cast<size_t>(handedOut)];
}

float GromWheel::SpinAngle(int slices, int index, int rotateCount) {
  if (slices <= 0) return 0;
  // Whole degrees per slice, as the wheel's art is cut.
  const int angle = 360 - (360 / slices) * index - 360 * rotateCount;
  return static_cast<float>(angle);
}

void GromWheel::StartWheel() {
  if (RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance())
    _wheelData = remote->GetWheelData(Enums::WheelType::Premium);
  _elapsedTimeOnWheelSpin = engine::Time::GameTime();
  Open();
}

void GromWheel::Open() {
  if (_isPanelActive) return;
  PlayerPrefsManager::SetUSDMultiply(1);
  _isSpinning = false;
  _hasResult = false;
  _rotation = 0;
  _pieces = _wheelData.WheelRewards;
  if (_pieces.empty()) engine::Debug::LogWarning("The Grom wheel's settings have no slices");
  _isPanelActive = true;
}

void GromWheel::SpinButtonPressed() {
  OnWheelSpinned.Raise();
  SpinWheel();
  PlayerPrefsManager::SetTotalGromWheelSpinCount(PlayerPrefsManager::TotalGromWheelSpinCount() + 1);
}

void GromWheel::SpinWheel() {
  if (!_isPanelActive || _isSpinning || _hasResult) return;
  _isSpinning = true;
  int index = -1;
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  if (basic) {
    int& handedOut = basic->BasicData.Data.PremiumWheelSpinValue;
    index = ScriptedIndex(_wheelData, handedOut);
    if (index >= 0) {
      handedOut += 1;
      basic->SavePlayerBasicData();  // not awaited: the result stands whatever the save does
    }
  }
  if (index < 0) index = CalculateGainPieceIndex(_wheelData.Probabilities, engine::Random::Value());
  if (!_wheelData.IsValidSlice(index)) {
    engine::Debug::LogWarning("The Grom wheel landed on slice {0} of {1}: the multiplier stays 1", index,
                              _wheelData.GetSliceCount());
  }
  _selectedIndex = index;
  _resultValue = _wheelData.GetSliceReward(index, 1);
  PlayerPrefsManager::SetUSDMultiply(_resultValue);
  _rotation += SpinAngle(_wheelData.GetSliceCount(), index, _wheelData.RotateCount);
  StartCoroutine(SpinRoutine(_wheelData.RotateSecond));
}

engine::Routine GromWheel::SpinRoutine(float seconds) {
  if (seconds > 0) co_await engine::WaitForSeconds(seconds);
  _isSpinning = false;
  _hasResult = true;
  OnWheelResult.Raise(_selectedIndex, _resultValue);
}

void GromWheel::ClaimButtonPressed() {
  if (!_hasResult) return;
  Close();
}

void GromWheel::Close() {
  AfterGromWheelSteps(0);
  if (!_isPanelActive) return;
  _isPanelActive = false;
  StartCoroutine(CloseRoutine());
}

engine::Routine GromWheel::CloseRoutine() {
  co_await engine::WaitForSeconds(CloseSequenceSeconds);
  AfterGromWheelSteps(1);
  _hasResult = false;
  AfterGromWheelSteps(2);
  if (engine::SceneManager::GetActiveScene().Name == "Transition") {
    if (StartCreateGameHook) StartCreateGameHook();
  } else if (LoadTransitionSceneHook) {
    LoadTransitionSceneHook();
  }
}

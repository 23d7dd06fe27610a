#include "frontend/HomePanelController.h"

#include <algorithm>
#include <cmath>

#include "frontend/GromButton.h"
#include "match/MainApp.h"
#include "progression/GromWheelProgress.h"
#include "progression/PiggyBankManager.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "records/PlayerPrefsManager.h"

float HomePanelController::BankLimitWidth(float totalSaving, float bankSize, float maxWidth) {
  if (!(bankSize > 0)) return maxWidth;
  const float share = totalSaving / bankSize * maxWidth;
  if (std::isnan(share)) return 0;
  return std::clamp(share, 0.0f, maxWidth);
}

void HomePanelController::Wire(const Parts& parts) {
  _parts = parts;
  _controls.Clear();
  if (_parts.PiggyButton) _controls += _parts.PiggyButton->OnClick.Subscribe(this, [this] { DisplayPiggyPanel(); });
}

void HomePanelController::OnEnable() {
  _subscriptions +=
      PiggyBankCloudDataController::OnPiggyBankDataUpdated.Subscribe(this, [this] { CheckPiggyBankSize(); });
  // The wheel's progress shows in the hunt only: it follows every change of the match mode.
  _subscriptions += MainApp::OnCurrentModeChanged.Subscribe(this, [] {
    if (GromWheelProgress* progress = GromWheelProgress::Instance()) progress->CurrentModeControl();
  });
}

void HomePanelController::DisplayPiggyPanel() {
  if (PiggyBankManager* bank = PiggyBankManager::Instance()) bank->DisplayPanel();
}

void HomePanelController::OnDisable() { _subscriptions.Clear(); }

void HomePanelController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->IsLoadedData) return;
  CheckPiggyBankSize();
  // A multiplier a wheel gave applies to the match it was spun for, not to the next ones.
  PlayerPrefsManager::SetUSDMultiply(1);
}

void HomePanelController::CheckPiggyBankSize() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (!hub || !hub->PiggyBankController) return;
  const auto& bank = hub->PiggyBankController->PiggyBankData.Data;
  _view.PiggyBadgeShown = IsBankFull(bank.TotalSaving, bank.BankSize);
  _view.PiggyFillWidth = BankLimitWidth(bank.TotalSaving, bank.BankSize, _parts.PiggyFillMaxWidth);
  if (_parts.PiggyBadge) _parts.PiggyBadge->SetActive(_view.PiggyBadgeShown);
  if (_parts.PiggyFill) {
    engine::Vector2 size = _parts.PiggyFill->GetSizeDelta();
    size.x = _view.PiggyFillWidth;
    _parts.PiggyFill->SetSizeDelta(size);
  }
}

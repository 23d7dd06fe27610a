/*
 * Shows one bank value as text and turns a press into a bottom-bar selection. Load, dollar and
 * bank events all end in UpdateText, which reads the bank afresh, so the counter keeps no amount
 * of its own. Wire must run before the counter can draw or be pressed.
 */
#include "frontend/BankDataText.h"

#include <fmt/format.h>

#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "platform/engine/Tweening.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerBankCloudSaveController.h"

// Rounds rather than cuts: 1234.6 gold shows "1235", and 1.5 dollars shows "1.5000".
std::string BankDataText::Format(Enums::RewardType type, double value) {
  if (type == Enums::RewardType::USD) return fmt::format("{:.4f}", value);
  return fmt::format("{:.0f}", value);
}

BankDataText::Target BankDataText::PressTarget(Enums::RewardType type, int tutorialState) {
  // The limit itself is still blocked: state 4 goes nowhere, state 5 routes.
  if (tutorialState <= RouteAfterTutorialState) return Target::None;
  switch (type) {
    case Enums::RewardType::Gold:
      return Target::ShopGold;
    case Enums::RewardType::Diamond:
      return Target::ShopGems;
    case Enums::RewardType::USD:
      return Target::Wallet;
    default:
      return Target::None;
  }
}

void BankDataText::Wire(Enums::RewardType type, engine::Text* valueText, engine::Transform* animated,
                        GromButton* button) {
  _rewardType = type;
  _button = button;
  // Kept apart from the enable-time subscriptions, so OnDisable does not drop the press handler.
  if (_button) _pressed = _button->OnClick.Subscribe(this, [this] { GoDifferentPanel(); });
  _valueText = valueText;
  _animatedTransform = animated;
}

void BankDataText::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { UpdateText(); });
  _subscriptions += CloudSaveController::OnUSDDataUpdated.Subscribe(this, [this] { USDDataUpdated(); });
  // Every bank change redraws too: an upgrade's debit or a grant would otherwise show a stale count
  // until the menu is loaded again.
  _subscriptions += CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe(this, [this] { UpdateText(); });
}

void BankDataText::OnDisable() { _subscriptions.Clear(); }

// The load event may have been raised before this counter subscribed, so records already loaded
// are drawn here.
void BankDataText::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  if (hub && hub->IsLoadedData) UpdateText();
}

void BankDataText::UpdateText() {
  CloudSaveController* hub = CloudSaveController::Instance();
  PlayerBankCloudSaveController* bank = hub ? hub->BankDataController : nullptr;
  if (!bank || !_valueText) return;
  // The scale returns to 1 with a small overshoot, which gives a pop only if the transform was at
  // another scale.
  if (_animatedTransform) engine::tween::Scale(*_animatedTransform, 1.0f, 0.1f).SetEase(engine::Ease::OutBack);
  _valueText->SetText(Format(_rewardType, bank->GetBankData(_rewardType)));
}

void BankDataText::GoDifferentPanel() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Missing records count as state 0, which PressTarget maps to None, so the press does nothing.
  const int state = hub && hub->PlayerBasicDataController ? hub->PlayerBasicDataController->GetTutorialState() : 0;
  BottomBarControl* bar = BottomBarControl::Instance();
  if (!bar) return;
  switch (PressTarget(_rewardType, state)) {
    case Target::ShopGold:
    case Target::ShopGems:
      // Indexes 0 and 4 must match the Shop and Wallet rows of BottomBarControl::NextMenuState.
      // The bar ignores the request while it is busy or already on that tab.
      bar->SelectMenuButton(0);
      break;
    case Target::Wallet:
      bar->SelectMenuButton(4);
      break;
    case Target::None:
      break;
  }
}

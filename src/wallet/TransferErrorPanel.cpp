/*
 * Builds a pop-up with one group of elements per refusal reason and shows the group that fits.
 * `Opened` and `Ticked` compute a new view from the current one without touching the scene, and
 * `Apply` writes that view to the objects and remembers it. `ActivatePanel` supplies the figures
 * on opening, then `Update` refreshes the waiting time each frame.
 */
#include "wallet/TransferErrorPanel.h"

#include "common/Utilities.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletValues.h"

TransferErrorPanel* TransferErrorPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TransferErrorPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<TransferErrorPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

TransferErrorPanel::Parts TransferErrorPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  // The content is a child of the root, so hiding it leaves the component's own object active.
  engine::GameObject* content = engine::GameObject::Create("Panel", &root.GetTransform());
  engine::GameObject* balance = engine::GameObject::Create("InsufficientBalance", &content->GetTransform());
  engine::GameObject* time = engine::GameObject::Create("TimeNotPassed", &content->GetTransform());
  parts.Content = content;
  parts.BalanceGroup = balance;
  parts.TimeGroup = time;
  parts.MinTransfer =
      engine::GameObject::Create("MinTransferText", &balance->GetTransform())->AddComponent<engine::Text>();
  parts.RemainingTime =
      engine::GameObject::Create("RemainingTimeText", &time->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

void TransferErrorPanel::Awake() { ClaimInstance(this, true); }

void TransferErrorPanel::OnDestroy() { ReleaseInstance(this); }

// Worked out anew from the configured block duration on each call, so nothing here has to count
// seconds down.
int TransferErrorPanel::MissingSeconds() {
  return Utilities::GetTimePassedAfterAccountCreation(WalletValues::TransferBlockDuration());
}

// Takes the view by value and returns the changed copy, so the caller's view stays as it was until
// the result is applied.
TransferErrorPanel::View TransferErrorPanel::Opened(View shown, TransferErrorType type, int missingSeconds,
                                                    float minTransfer) {
  shown.Shown = true;
  shown.Error = type;
  shown.TimeGroupShown = type == TransferErrorType::TimeNotPassed;
  // The groups are opposites, so exactly one is visible, and a type other than `TimeNotPassed`
  // falls to the balance group.
  shown.BalanceGroupShown = !shown.TimeGroupShown;
  if (shown.TimeGroupShown)
    shown.RemainingTime = Utilities::GetRemainingTimeInString(missingSeconds, false);
  else
    shown.MinTransfer = WalletNumberText::General(minTransfer) + " USDT";
  return shown;
}

// A view with the balance error comes back unchanged.
TransferErrorPanel::View TransferErrorPanel::Ticked(View shown, int missingSeconds) {
  if (shown.Error == TransferErrorType::TimeNotPassed)
    shown.RemainingTime = Utilities::GetRemainingTimeInString(missingSeconds, true);
  return shown;
}

void TransferErrorPanel::ActivatePanel(TransferErrorType errorType) {
  _isActive = true;
  const bool time = errorType == TransferErrorType::TimeNotPassed;
  // `Opened` reads just the figure that belongs to the type, so the other is passed as 0 and not
  // looked up.
  Apply(Opened(_view, errorType, time ? MissingSeconds() : 0, time ? 0.0f : WalletValues::GetMinTransfer()));
}

void TransferErrorPanel::DeactivatePanel() {
  // Starts from the current view, so the error type, group flags and texts survive the hiding.
  View hidden = _view;
  hidden.Shown = false;
  Apply(hidden);
}

void TransferErrorPanel::Update() {
  // The countdown runs while the pop-up is open.
  if (!_isActive || _view.Error != TransferErrorType::TimeNotPassed) return;
  Apply(Ticked(_view, MissingSeconds()));
}

void TransferErrorPanel::Apply(const View& view) {
  if (_parts.BalanceGroup) _parts.BalanceGroup->SetActive(view.BalanceGroupShown);
  if (_parts.TimeGroup) _parts.TimeGroup->SetActive(view.TimeGroupShown);
  if (_parts.RemainingTime) _parts.RemainingTime->SetText(view.RemainingTime);
  if (_parts.MinTransfer) _parts.MinTransfer->SetText(view.MinTransfer);
  // Switched after the groups and texts are set, so the pop-up does not appear with the previous
  // error's content.
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}

/*
 * Runs two independent screens, one to verify a pay ID and one to transfer the balance and list
 * past transfers. Buttons raise requests through WalletPanelRequests, and the answers come back as
 * WalletFlow and CloudWalletController events subscribed in OnEnable. Each handler copies the
 * stored View, changes a few fields and hands the whole to Apply, which updates the parts and
 * stores it. Create must fill the parts before the object is enabled, since OnEnable reads the
 * buttons.
 */
#include "wallet/WalletStandaloneTabs.h"

#include "platform/cloud/Authentication.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/UrlOpener.h"
#include "records/CloudSaveController.h"
#include "records/TransectionHistoryCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "wallet/CloudWalletController.h"
#include "wallet/CorvaniIDVerificationPanel.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStatusTexts.h"
#include "wallet/WalletValues.h"

namespace {

// Returns a copy, or a default-made config when there is no manager, so callers need no null
// check.
RemoteGameConfigData GameConfig() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote ? remote->GameConfigData : RemoteGameConfigData{};
}

engine::Text* NewText(const char* name, engine::Transform& parent) {
  return engine::GameObject::Create(name, &parent)->AddComponent<engine::Text>();
}

}  // namespace

// ---- The verification tab ----

WalletPanelIdVerifyTab* WalletPanelIdVerifyTab::Create(engine::Transform& parent) {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("WalletPanelIdVerifyTab", &parent);
  // Inactive while it is built, so OnEnable waits for SetActive(true) below. Run any earlier, it
  // would find no verify button and leave the click unsubscribed.
  root->SetActive(false);
  auto* tab = root->AddComponent<WalletPanelIdVerifyTab>();
  tab->_parts = BuildParts(*root);
  tab->Apply(View{});
  root->SetActive(true);
  return tab;
}

WalletPanelIdVerifyTab::Parts WalletPanelIdVerifyTab::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root.GetTransform());
  parts.Content = content;
  parts.PayIdField =
      engine::GameObject::Create("CorvaniIDField", &content->GetTransform())->AddComponent<engine::InputField>();
  parts.VerifyButton =
      engine::GameObject::Create("VerifyButton", &content->GetTransform())->AddComponent<engine::Button>();
  parts.Failure = NewText("FailureText", content->GetTransform());
  return parts;
}

void WalletPanelIdVerifyTab::OnEnable() {
  if (_parts.VerifyButton)
    _subscriptions += _parts.VerifyButton->OnClick.Subscribe(this, [this] { VerifyCorvaniIDButtonPressed(); });
  // Any answer ends the overlay and gives the button back, success or not, so the player can try
  // again.
  _subscriptions += CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      this, [this](const CloudWalletController::IDVerificationResponse& r) {
        engine::Debug::Log("Corvani ID Verification Complete. Result: {0}", r.status);
        WalletPanelRequests::HideProcessing();
        View view = _view;
        view.VerifyEnabled = true;
        const std::string text = WalletStatusTexts::VerificationFailureText(r.status);
        // The key stands in when a failed status has no ready text. Status 409 shows "Corvani Id
        // already exists."; 200 and 401 have neither text nor key, so the failure line is hidden
        // and emptied.
        const std::string key =
            text.empty() && r.status != 200 ? WalletStatusTexts::VerificationMessageKey(r.status) : std::string();
        view.FailureShown = r.status != 200 && (!text.empty() || !key.empty());
        view.FailureText = text.empty() ? key : text;
        Apply(view);
      });
  // The button is locked when the flow reports the request as sent, not on the press, so a press
  // that sends nothing leaves it usable.
  _subscriptions += WalletFlow::OnVerificationSent.Subscribe(this, [this] {
    View view = _view;
    view.VerifyEnabled = false;
    Apply(view);
  });
}

// Hides the old failure and unlocks the button, but leaves Shown alone: opening the tab is
// ActivatePanel's part.
void WalletPanelIdVerifyTab::Initialize() {
  View view = _view;
  view.FailureShown = false;
  view.VerifyEnabled = true;
  Apply(view);
}

void WalletPanelIdVerifyTab::ActivatePanel() {
  View view = _view;
  view.Shown = true;
  Apply(view);
}

void WalletPanelIdVerifyTab::DeactivatePanel() {
  View view = _view;
  view.Shown = false;
  Apply(view);
}

void WalletPanelIdVerifyTab::VerifyCorvaniIDButtonPressed() {
  // The flow asks for the Google sign-in prompt first when the player is not signed in.
  WalletPanelRequests::OnVerifyRequested.Raise(_parts.PayIdField ? _parts.PayIdField->GetText() : std::string());
}

void WalletPanelIdVerifyTab::SignUpCorvaniButtonPressed() {
  // Marked before the link is made, so the try counts even when ExchangeLink gives no link to
  // open.
  if (MicroTaskController* tasks = MicroTaskController::Instance()) tasks->MarkSignUpTried();
  if (auto link = MicroTaskController::ExchangeLink(GameConfig().CorvaniSignupURL, cloud::Authentication::PlayerId()))
    sdk::UrlOpener::OpenUrl(*link);
}

void WalletPanelIdVerifyTab::DisplayVerifcationInfoButton() {
  if (CorvaniIDVerificationPanel* popUp = CorvaniIDVerificationPanel::Instance()) popUp->DisplayPanel(false);
}

// The one place that writes to the parts. Callers pass a complete view, so a field they did not
// copy from the stored one would fall back to its default on screen.
void WalletPanelIdVerifyTab::Apply(const View& view) {
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  if (_parts.VerifyButton) _parts.VerifyButton->SetInteractable(view.VerifyEnabled);
  if (_parts.Failure) {
    _parts.Failure->SetText(view.FailureText);
    _parts.Failure->GetGameObject().SetActive(view.FailureShown);
  }
  _view = view;
}

// ---- The transfer tab ----

WalletPanelTransferTab* WalletPanelTransferTab::Create(engine::Transform& parent) {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("WalletPanelTransferTab", &parent);
  // Kept inactive until the parts exist, for the same reason as the verification tab: OnEnable
  // subscribes to the transfer button.
  root->SetActive(false);
  auto* tab = root->AddComponent<WalletPanelTransferTab>();
  tab->_parts = BuildParts(*root);
  tab->Apply(View{});
  root->SetActive(true);
  return tab;
}

WalletPanelTransferTab::Parts WalletPanelTransferTab::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root.GetTransform());
  engine::Transform& c = content->GetTransform();
  parts.Content = content;
  parts.Failure = NewText("FailureText", c);
  parts.TransferButton = engine::GameObject::Create("TransferButton", &c)->AddComponent<engine::Button>();
  parts.CurrentAmount = NewText("CurrentAmount", c);
  parts.CurrentWithdraw = NewText("CurrentWithdraw", c);
  parts.ReceiverId = NewText("ReceiverId", c);
  parts.Minimum = NewText("MinimumAmount", c);
  parts.RowParent = &engine::GameObject::Create("RowParent", &c)->GetTransform();
  return parts;
}

std::string WalletPanelTransferTab::MinimumText(float minTransfer) {
  return WalletNumberText::General(minTransfer) + " USDT";
}

// Blanks both amounts, including any written before Start runs; the next price read fills them.
void WalletPanelTransferTab::Start() {
  View view = _view;
  view.CurrentAmount.clear();
  view.CurrentWithdraw.clear();
  Apply(view);
}

void WalletPanelTransferTab::OnEnable() {
  if (_parts.TransferButton)
    _subscriptions += _parts.TransferButton->OnClick.Subscribe(this, [this] { TransferAssets(); });
  _subscriptions += WalletFlow::OnTransferSent.Subscribe(this, [this] {
    View view = _view;
    view.TransferEnabled = false;
    Apply(view);
  });
  // The button is not simply unlocked once a transfer settles: the balance and rate of that moment
  // decide whether another one is possible.
  _subscriptions += WalletFlow::OnTransferSettled.Subscribe(this, [this] {
    View view = _view;
    view.TransferEnabled = WalletFlow::TransferButtonAfterResult(WalletValues::Balance(), WalletFlow::Rate());
    Apply(view);
  });
  // Three cases: no value leaves the failure line as it is, an empty text hides it, and any other
  // text is shown.
  _subscriptions += WalletFlow::OnTransferAnswered.Subscribe(this, [this](const std::optional<std::string>& failure) {
    if (!failure) return;
    View view = _view;
    view.FailureText = *failure;
    view.FailureShown = !failure->empty();
    Apply(view);
  });
  _subscriptions += WalletFlow::OnHistoryRead.Subscribe(this, [this] { ShowRows(); });
  // A new price refreshes both amounts but can only unlock the button, never lock it. While a
  // transfer is pending the button keeps its state, so a price arriving midway cannot allow a
  // second send.
  _subscriptions += WalletFlow::OnPriceRead.Subscribe(this, [this](float rate) {
    const float balance = WalletValues::Balance();
    View view = _view;
    view.CurrentAmount = WalletTransferPanel::CoinText(balance, rate);
    view.CurrentWithdraw = WalletTransferPanel::WithdrawText(balance);
    WalletFlow* flow = WalletFlow::Instance();
    if (!(flow && flow->IsTransferPending()) && WalletFlow::TransferButtonAfterResult(balance, rate))
      view.TransferEnabled = true;
    Apply(view);
  });
}

void WalletPanelTransferTab::Initialize() {
  View view = _view;
  view.FailureShown = false;
  view.TransferEnabled = true;
  Apply(view);
  // Comes after the unlock above, because it may lock the button again while no price is known; in
  // the other order that lock would be lost.
  UpdateCurrencyDisplay();
}

void WalletPanelTransferTab::UpdateCurrencyDisplay() {
  View view = _view;
  view.Minimum = MinimumText(WalletValues::GetMinTransfer());
  // Until the price is read the button waits.
  if (!(WalletFlow::Rate() > 0)) view.TransferEnabled = false;
  Apply(view);
  // Raised after Apply: if the price is answered at once, its handler works on the stored view,
  // and nothing here overwrites the result afterwards.
  WalletPanelRequests::OnPriceQueryRequested.Raise();
}

void WalletPanelTransferTab::ActivatePanel() {
  View view = _view;
  view.Shown = true;
  // Locks for an empty or tiny balance such as 0.0005, but never unlocks: with 0.01 the button
  // stays as Initialize or the last event left it.
  if (WalletValues::Balance() <= 0.001f) view.TransferEnabled = false;
  view.MaintenanceShown = GameConfig().Maintenance;
  Apply(view);
  if (view.MaintenanceShown) engine::Debug::Log("The wallet is under maintenance");
  // Draws the history already held, so the list does not wait for the re-read, which runs on its
  // own and draws again if it brings fresh records.
  ShowRows();
  RereadHistory();
  StartCoroutine(ShowReceiverAfterFrame());
}

engine::Task<void> WalletPanelTransferTab::RereadHistory() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Without the hub or its history controller, the rows already drawn stay.
  if (!hub || !hub->TransactionHistoryDataController) co_return;
  RecordReadOutcome read = co_await hub->TransactionHistoryDataController->UpdateData().Guard(this);
  // Any other outcome leaves the list untouched.
  if (read == RecordReadOutcome::Fresh) ShowRows();
}

engine::Routine WalletPanelTransferTab::ShowReceiverAfterFrame() {
  co_await engine::EndOfFrame{};
  // Copied after the wait, not before: a view taken earlier would undo whatever other handlers
  // applied during the frame.
  View view = _view;
  view.ReceiverId = "ID " + WalletValues::VerifiedPayId();
  Apply(view);
}

// Hides the content while the component stays enabled, so results that arrive meanwhile still
// update the view and are there when the tab opens again.
void WalletPanelTransferTab::DeactivatePanel() {
  View view = _view;
  view.Shown = false;
  Apply(view);
}

void WalletPanelTransferTab::TransferAssets() {
  // The flow checks the minimum (the error pop-up says it) and sends the whole balance.
  WalletPanelRequests::OnTransferRequested.Raise();
}

// Converts the whole history each time; Apply decides whether the row objects need rebuilding.
void WalletPanelTransferTab::ShowRows() {
  View view = _view;
  view.Rows = WalletTransferPanel::RowsOf(WalletValues::History());
  Apply(view);
}

void WalletPanelTransferTab::Apply(const View& view) {
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  if (_parts.TransferButton) _parts.TransferButton->SetInteractable(view.TransferEnabled);
  if (_parts.Failure) {
    _parts.Failure->SetText(view.FailureText);
    _parts.Failure->GetGameObject().SetActive(view.FailureShown);
  }
  if (_parts.CurrentAmount) _parts.CurrentAmount->SetText(view.CurrentAmount);
  if (_parts.CurrentWithdraw) _parts.CurrentWithdraw->SetText(view.CurrentWithdraw);
  if (_parts.ReceiverId) _parts.ReceiverId->SetText(view.ReceiverId);
  if (_parts.Minimum) _parts.Minimum->SetText(view.Minimum);
  // Most updates touch a button or a text, so row objects are rebuilt when the list differs from
  // the stored one or when there are none yet. Unlocking the button, for example, leaves a filled
  // list alone.
  if (_parts.RowParent && (view.Rows != _view.Rows || _parts.RowParent->ChildCount() == 0)) {
    // Every row object goes, then one per history row in order.
    for (engine::Transform* child : _parts.RowParent->Children()) engine::Destroy(&child->GetGameObject());
    for (const WalletTransferPanel::Row& row : view.Rows)
      NewText("Row", *_parts.RowParent)->SetText(row.Amount + " " + row.Date + " " + std::to_string(row.Status));
  }
  // Stored last, because the row check above compares with the previous view. MaintenanceShown has
  // no part to write to here and is kept for readers of State.
  _view = view;
}

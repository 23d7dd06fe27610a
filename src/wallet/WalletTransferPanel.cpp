/*
 * Keeps the transfer panel's objects in line with a single View value. Each setter copies _view,
 * changes its own fields and passes the copy to Apply, which writes it to the objects and stores
 * it at the end. The pulse and the history rows depend on comparing the new view with the stored
 * one, so a change has to go through Apply and not into _view directly. The static functions turn
 * balances, rates and history records into shown texts and rows without touching an object.
 */
#include "wallet/WalletTransferPanel.h"

#include "common/Utilities.h"
#include "platform/engine/Tweening.h"
#include "wallet/UISingleTransectionHistory.h"
#include "wallet/WalletNumberText.h"
#include "wallet/WalletPanelRequests.h"

namespace {
engine::Text* AddText(const char* name, engine::Transform* parent) {
  return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
}
}  // namespace

// The parts must be set before the root is activated, because OnEnable subscribes to the transfer
// button only if it exists by then.
WalletTransferPanel* WalletTransferPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("TransferPanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<WalletTransferPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

WalletTransferPanel::Parts WalletTransferPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  engine::Transform* c = &content->GetTransform();
  parts.Content = content;
  parts.IdLabel = AddText("IdLabel", c);
  parts.TransferButton = engine::GameObject::Create("TransferButton", c)->AddComponent<engine::Button>();
  parts.Failure = AddText("TransferFailure", c);
  parts.CurrentAmount = AddText("CurrentAmount", c);
  parts.CurrentWithdraw = AddText("CurrentWithdraw", c);
  engine::GameObject* minimum = engine::GameObject::Create("MinimumAmount", c);
  parts.MinimumObject = minimum;
  parts.Minimum = minimum->AddComponent<engine::Text>();
  parts.RowParent = &engine::GameObject::Create("Rows", c)->GetTransform();
  // Created before any row so that it is the first child. It carries no history component, which
  // is how RowObjects tells it from a real row.
  engine::GameObject::Create("RowTemplate", parts.RowParent.Get())->SetActive(false);
  parts.FirstTrade = engine::GameObject::Create("FirstTrade", c);
  parts.BottomPanel = engine::GameObject::Create("BottomPanel", c);
  return parts;
}

// Keeps the order of the history. A record without A or T gets an empty text instead of being
// dropped, so there are as many rows as records.
std::vector<WalletTransferPanel::Row> WalletTransferPanel::RowsOf(const TransectionHistoryData& history) {
  std::vector<Row> rows;
  for (const CS_PlayerTransectionsData& row : history.Transactions)
    rows.push_back({row.A.value_or(""), row.T.value_or(""), row.S});
  return rows;
}

// With a balance of 2 and a rate of 3.5, Fixed gets 2 * 3.5 = 7 and the argument 5; WithdrawText
// passes the bare balance with 4.
std::string WalletTransferPanel::CoinText(float balance, float rate) {
  return WalletNumberText::Fixed(balance * rate, 5) + " ZQV";
}

std::string WalletTransferPanel::WithdrawText(float balance) { return WalletNumberText::Fixed(balance, 4); }

std::string WalletTransferPanel::MinimumText(float minDisplay) { return " $ " + WalletNumberText::General(minDisplay); }

void WalletTransferPanel::OnEnable() {
  if (_parts.TransferButton)
    _subscriptions += _parts.TransferButton->OnClick.Subscribe(this, [this] { TransferAssets(); });
}

void WalletTransferPanel::OnDisable() { _subscriptions.Clear(); }

void WalletTransferPanel::SetShown(bool shown) {
  View view = _view;
  view.Shown = shown;
  Apply(view);
}

void WalletTransferPanel::ShowIdentity(const std::string& payId) {
  View view = _view;
  view.IdLabel = "CORVANI ID: " + payId;
  Apply(view);
}

void WalletTransferPanel::ShowRows(std::vector<Row> rows) {
  View view = _view;
  view.Rows = std::move(rows);
  Apply(view);
}

void WalletTransferPanel::ShowMinimum(const std::string& text) {
  View view = _view;
  view.Minimum = text;
  Apply(view);
}

void WalletTransferPanel::ShowPrice(const std::string& coins, const std::string& withdraw) {
  View view = _view;
  view.CurrentAmount = coins;
  view.CurrentWithdraw = withdraw;
  Apply(view);
}

void WalletTransferPanel::ShowFirstTrade(bool shown) {
  View view = _view;
  view.FirstTradeShown = shown;
  Apply(view);
}

void WalletTransferPanel::SetTransferEnabled(bool enabled) {
  View view = _view;
  view.TransferEnabled = enabled;
  Apply(view);
}

// Only the flag changes; the text stays in the view. A new view has FailureShown set with an empty
// text, and the tab's Start calls this to hide that line.
void WalletTransferPanel::HideFailure() {
  View view = _view;
  view.FailureShown = false;
  Apply(view);
}

void WalletTransferPanel::ShowFailure(const std::string& text) {
  View view = _view;
  view.FailureText = text;
  view.FailureShown = !text.empty();
  Apply(view);
}

// A count instead of a flag lets every refusal start a pulse: going from 1 to 2 differs from the
// stored view, while the other setters copy the count unchanged and start none.
void WalletTransferPanel::PulseMinimum() {
  View view = _view;
  ++view.MinimumPulses;
  Apply(view);
}

// The button is not disabled here. The tab does that when OnTransferSent arrives, so a refused
// request need not lock it.
void WalletTransferPanel::TransferAssets() { WalletPanelRequests::OnTransferRequested.Raise(); }

std::vector<UISingleTransectionHistory*> WalletTransferPanel::RowObjects() const {
  std::vector<UISingleTransectionHistory*> rows;
  if (!_parts.RowParent) return rows;
  // Rows already marked for destruction may still hang under the parent after a rebuild. Counting
  // them would make the size differ from the view's rows and force another rebuild on the next
  // Apply.
  for (int i = 0; i < _parts.RowParent->ChildCount(); ++i)
    if (auto* row = _parts.RowParent->GetChild(i)->GetGameObject().GetComponent<UISingleTransectionHistory>())
      if (!row->GetGameObject().IsDestroyRequested()) rows.push_back(row);
  return rows;
}

// Works on its own copy, so the panel changes only once Apply gets the result. With 3 records, a
// press on a collapsed history takes the heights from 950 to 2000 and from 255 to 750 and hides
// the bottom panel; the next press reverses this. A count of 0 blocks only expanding, so an
// expanded history can still be collapsed.
WalletTransferPanel::View WalletTransferPanel::ExpandToggled(View shown, int historyCount) {
  if (!shown.HistoryExpanded && historyCount == 0) return shown;
  shown.HistoryExpanded = !shown.HistoryExpanded;
  shown.BottomPanelShown = !shown.HistoryExpanded;
  shown.TopHeight = shown.HistoryExpanded ? ExpandedTopHeight : CollapsedTopHeight;
  shown.HistoryHeight = shown.HistoryExpanded ? ExpandedHistoryHeight : CollapsedHistoryHeight;
  return shown;
}

void WalletTransferPanel::ExpandTransactions(int historyCount) { Apply(ExpandToggled(_view, historyCount)); }

void WalletTransferPanel::Apply(const View& view) {
  if (_parts.IdLabel) _parts.IdLabel->SetText(view.IdLabel);
  if (_parts.TransferButton) _parts.TransferButton->SetInteractable(view.TransferEnabled);
  if (_parts.Failure) {
    _parts.Failure->SetText(view.FailureText);
    _parts.Failure->GetGameObject().SetActive(view.FailureShown);
  }
  if (_parts.CurrentAmount) _parts.CurrentAmount->SetText(view.CurrentAmount);
  if (_parts.CurrentWithdraw) _parts.CurrentWithdraw->SetText(view.CurrentWithdraw);
  if (_parts.Minimum) _parts.Minimum->SetText(view.Minimum);
  if (_parts.MinimumObject && view.MinimumPulses != _view.MinimumPulses) {
    // The earlier tween is killed first so that two pulses do not drive the scale together. Six
    // yoyo loops of 0.25 seconds take 1.5 seconds, and their even number ends at the scale the
    // pulse started from.
    engine::tween::Kill(&_parts.MinimumObject->GetTransform(), true);
    engine::tween::Scale(_parts.MinimumObject->GetTransform(), 1.2f, 0.25f).SetLoops(6, engine::LoopType::Yoyo);
  }
  // The rows are built again only when what they show changed.
  if (_parts.RowParent && (view.Rows != _view.Rows || RowObjects().size() != view.Rows.size())) {
    Utilities::DeleteTransformchilds(_parts.RowParent.Get(), false);
    for (const Row& row : view.Rows)
      UISingleTransectionHistory::Create(_parts.RowParent.Get())->Initialize(row.Amount, row.Date, row.Status);
  }
  if (_parts.FirstTrade) _parts.FirstTrade->SetActive(view.FirstTradeShown);
  if (_parts.BottomPanel) _parts.BottomPanel->SetActive(view.BottomPanelShown);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  // Stored last, because the pulse and row checks above need the previous view. Assigned earlier,
  // it would hide a new pulse or a changed row text from them.
  _view = view;
}

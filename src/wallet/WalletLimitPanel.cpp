/*
 * Keeps two texts, the amount still missing and the minimum, in step with one View. Every change
 * builds a whole View and passes it to Apply, which writes it to the parts that exist and then
 * stores it for State.
 */
#include "wallet/WalletLimitPanel.h"

#include "wallet/WalletNumberText.h"

WalletLimitPanel* WalletLimitPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("WithdrawalLimitPanel", &parent);
  auto* panel = root->AddComponent<WalletLimitPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  return panel;
}

WalletLimitPanel::Parts WalletLimitPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  parts.Required = engine::GameObject::Create("Required", &content->GetTransform())->AddComponent<engine::Text>();
  parts.Minimum = engine::GameObject::Create("Minimum", &content->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

// The gap is not clamped: balance 3.5 with minimum 5 gives "1.5 USD" and "5 USD", and a balance
// above the minimum gives a negative amount.
WalletLimitPanel::View WalletLimitPanel::Compose(float balance, float minDisplay) {
  return View{true, WalletNumberText::General(minDisplay - balance) + " USD",
              WalletNumberText::General(minDisplay) + " USD"};
}

// Starts from the stored view, so hiding the panel and showing it again keeps the last texts.
void WalletLimitPanel::SetShown(bool shown) {
  View view = _view;
  view.Shown = shown;
  Apply(view);
}

void WalletLimitPanel::Show(float balance, float minDisplay) { Apply(Compose(balance, minDisplay)); }

void WalletLimitPanel::Apply(const View& view) {
  if (_parts.Required) _parts.Required->SetText(view.Required);
  if (_parts.Minimum) _parts.Minimum->SetText(view.Minimum);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}

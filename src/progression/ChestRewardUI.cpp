/*
 * Runs a small panel with a claim and a close button as a set of View states. Each action copies
 * _view, changes its flags and hands the copy to Apply, which updates the scene objects and stores
 * it. Open enables the claim, and a press disables it and raises the request event, so another
 * claim needs another Open.
 */
#include "progression/ChestRewardUI.h"

ChestRewardUI* ChestRewardUI::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("ChestRewardUI", &parent);
  // Inactive while it is built, so that OnEnable runs only once _parts is filled; run earlier, it
  // would find no buttons to subscribe to.
  root->SetActive(false);
  auto* panel = root->AddComponent<ChestRewardUI>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

ChestRewardUI::Parts ChestRewardUI::BuildParts(engine::GameObject& root) {
  Parts p;
  engine::GameObject* panel = engine::GameObject::Create("Panel", &root.GetTransform());
  p.Panel = panel;
  p.ChestPicture = engine::GameObject::Create("ChestSkeletonGraphic", &panel->GetTransform());
  p.Claim = engine::GameObject::Create("ClaimButton", &panel->GetTransform())->AddComponent<engine::Button>();
  p.Close = engine::GameObject::Create("CloseButton", &panel->GetTransform())->AddComponent<engine::Button>();
  return p;
}

void ChestRewardUI::OnEnable() {
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimPressed(); });
  if (_parts.Close) _subscriptions += _parts.Close->OnClick.Subscribe(this, [this] { Close(); });
}

void ChestRewardUI::OnDisable() { _subscriptions.Clear(); }

void ChestRewardUI::ShowChestPicture() {
  View view = _view;
  view.ChestPictureShown = true;
  Apply(view);
}

void ChestRewardUI::Open() {
  View view = _view;
  view.Shown = true;
  view.ClaimEnabled = true;
  Apply(view);
}

void ChestRewardUI::Close() {
  // ChestPictureShown is left alone, so a picture once shown stays set for the next Open.
  View view = _view;
  view.Shown = false;
  view.ClaimEnabled = false;
  Apply(view);
}

void ChestRewardUI::ClaimPressed() {
  if (!_view.Shown || !_view.ClaimEnabled) return;
  // One press, one claim: the button is off before the owner asks the service (and closes the panel).
  View view = _view;
  view.ClaimEnabled = false;
  Apply(view);
  RewardRequests::OnChestClaimRequested.Raise();
}

void ChestRewardUI::Apply(const View& view) {
  if (_parts.ChestPicture) _parts.ChestPicture->SetActive(view.ChestPictureShown);
  if (_parts.Claim) _parts.Claim->SetInteractable(view.ClaimEnabled);
  if (_parts.Panel) _parts.Panel->SetActive(view.Shown);
  _view = view;
}

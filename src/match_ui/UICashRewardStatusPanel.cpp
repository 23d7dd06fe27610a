/*
 * Feeds the shared map-object status panel from the match's cash events. A spawn event passes the
 * pickup's transform to Appeared and keeps a reference to its XPStar; the collected event goes to
 * Gone, whoever took it. IsHeldObjectValid reads that reference to tell whether the pickup still
 * exists.
 */
#include "match_ui/UICashRewardStatusPanel.h"

#include "heroes/XPStar.h"
#include "match/MatchHudEvents.h"
#include "match_ui/UIStatusPanelParts.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

UICashRewardStatusPanel* UICashRewardStatusPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("UICashRewardStatusPanel", &parent);
  UIMapObjectStatusPanel::Parts parts = statuspanel::BuildParts(*root, "Cash");
  auto* panel = root->AddComponent<UICashRewardStatusPanel>();
  panel->Wire(parts);
  return panel;
}

void UICashRewardStatusPanel::Awake() {
  if (!ClaimInstance(this)) return;
  UIMapObjectStatusPanel::Awake();
}

void UICashRewardStatusPanel::OnEnable() {
  UIMapObjectStatusPanel::OnEnable();
  _subscriptions +=
      MatchHudEvents::OnCashRewardSpawned.Subscribe(this, [this](engine::Transform* t) { CashRewardSpawned(t); });
  _subscriptions += MatchHudEvents::OnCashRewardCollected.Subscribe(
      this, [this](net::NetworkObject*, float) { CashRewardCollected(); });
}

void UICashRewardStatusPanel::CashRewardSpawned(engine::Transform* cash) {
  Appeared(cash);
  // Read after Appeared, so the pickup's reference is taken only if the panel is active at that
  // point.
  if (!_isActive) return;
  _cashNetworkObject = cash ? cash->GetGameObject().GetComponent<XPStar>() : nullptr;
}

bool UICashRewardStatusPanel::IsHeldObjectValid() const {
  XPStar* cash = _cashNetworkObject.Get();
  return cash && cash->IsSpawned() && cash->Object() && cash->Object()->IsValid();
}

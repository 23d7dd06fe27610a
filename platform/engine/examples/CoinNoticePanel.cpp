#include "platform/engine/examples/CoinNoticePanel.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/examples/ExampleRequests.h"

namespace engine::examples {

CoinNoticePanel* CoinNoticePanel::Create(Transform& parent) {
  // Built inactive, so Awake and OnEnable run once the parts are in place.
  GameObject* root = GameObject::Create("CoinNoticePanel", &parent);
  root->SetActive(false);
  auto* panel = root->AddComponent<CoinNoticePanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

CoinNoticePanel::Parts CoinNoticePanel::BuildParts(GameObject& root) {
  Parts parts;
  GameObject* content = GameObject::Create("Content", &root.GetTransform());
  parts.Content = content;
  parts.Amount = GameObject::Create("Amount", &content->GetTransform())->AddComponent<Text>();
  parts.Collect = GameObject::Create("Collect", &content->GetTransform())->AddComponent<Button>();
  return parts;
}

CoinNoticePanel::View CoinNoticePanel::Compose(int pending) {
  if (pending <= 0) return View{};
  return View{true, "+" + std::to_string(pending), true};
}

// Awake: claim the instance; other objects may not be awake yet.
void CoinNoticePanel::Awake() { ClaimInstance(this); }

// OnEnable / OnDisable: inputs subscribed as a pair, so a hidden panel never listens.
void CoinNoticePanel::OnEnable() {
  _subscriptions += OnCoinsEarned.Subscribe(this, [this](int coins) { Earned(coins); });
  if (_parts.Collect) _subscriptions += _parts.Collect->OnClick.Subscribe(this, [this] { CollectPressed(); });
}

void CoinNoticePanel::OnDisable() { _subscriptions.Clear(); }

void CoinNoticePanel::OnDestroy() { ReleaseInstance(this); }

void CoinNoticePanel::Earned(int coins) {
  if (coins <= 0) {
    Debug::LogWarning("Coin notice ignored a non-positive amount: {0}", coins);
    return;
  }
  _pending += coins;
  Apply(Compose(_pending));
  StopCoroutine(_hide);
  _hide = StartCoroutine(HideLater());
}

void CoinNoticePanel::CollectPressed() {
  if (_pending <= 0) return;
  const int amount = _pending;
  _pending = 0;
  StopCoroutine(_hide);
  Apply(Compose(0));
  // The owner pays; the notice only asks.
  ExampleRequests::OnCollectRequested.Raise(amount);
}

Routine CoinNoticePanel::HideLater() {
  co_await WaitForSeconds(HideAfter);
  // Unclaimed coins stay with their owner; the notice only stops showing them.
  _pending = 0;
  Apply(Compose(0));
}

void CoinNoticePanel::Apply(const View& view) {
  if (_parts.Amount) _parts.Amount->SetText(view.Amount);
  if (_parts.Collect) _parts.Collect->SetInteractable(view.CollectEnabled);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}

}  // namespace engine::examples

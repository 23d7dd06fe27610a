#include "wallet/USDResetInfoPanel.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tweening.h"
#include "records/USDCloudSaveController.h"

USDResetInfoPanel* USDResetInfoPanel::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("USDResetInfoPanel");
  engine::DontDestroyOnLoad(root);
  auto* panel = root->AddComponent<USDResetInfoPanel>();
  engine::GameObject* content = engine::GameObject::Create("Panel", &root->GetTransform());
  engine::GameObject* animated = engine::GameObject::Create("Animated", &content->GetTransform());
  animated->GetTransform().SetLocalScale({0, 0, 0});
  content->SetActive(false);
  panel->Wire(content, &animated->GetTransform());
  return panel;
}

void USDResetInfoPanel::Wire(engine::GameObject* panel, engine::Transform* animated) {
  _panel = panel;
  _animated = animated;
}

void USDResetInfoPanel::Awake() {
  if (!ClaimInstance(this, true)) return;
  _subscriptions += USDCloudSaveController::OnUSDResetNoticeRequested.Subscribe(this, [this] { Open(); });
}

void USDResetInfoPanel::OnDestroy() {
  _subscriptions.Clear();
  ReleaseInstance(this);
}

void USDResetInfoPanel::Open() {
  if (_isActive) return;
  engine::Debug::Log("USD reset notice opened");
  if (_panel) _panel->SetActive(true);
  _isActive = true;
  ++_openAnimations;
  _opening = StartCoroutine(Opening());
}

engine::Routine USDResetInfoPanel::Opening() {
  co_await engine::WaitForSeconds(0.1f);
  if (!_animated || !_isActive) co_return;
  engine::Sequence::Create()
      .Append(engine::tween::Scale(*_animated, 1.15f, 0.2f))
      .Append(engine::tween::Scale(*_animated, 1.0f, 0.075f))
      .SetLink(this);
}

void USDResetInfoPanel::Close() {
  if (!_isActive) return;
  _isActive = false;
  if (!_animated) {
    if (_panel) _panel->SetActive(false);
    return;
  }
  engine::Sequence::Create()
      .Append(engine::tween::Scale(*_animated, 1.15f, 0.2f))
      .Append(engine::tween::Scale(*_animated, 0.0f, 0.075f))
      .OnComplete([this] {
        if (_panel) _panel->SetActive(false);
      })
      .SetLink(this);
}

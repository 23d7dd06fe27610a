/*
 * Builds the reset notice and runs its opening and closing animations from one View value. Open
 * and Close read the current view, pass a changed copy to Apply, and then start the animation.
 * Active changes at once while Shown lags behind on closing, so the panel stays visible until the
 * shrink ends.
 */
#include "wallet/USDResetInfoPanel.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tweening.h"
#include "records/USDCloudSaveController.h"

USDResetInfoPanel* USDResetInfoPanel::Create(engine::Transform& parent) {
  engine::GameObject* root = engine::GameObject::Create("USDResetInfoPanel", &parent);
  // The root stays off until the parts are built and the closed view is applied, so the panel goes
  // live complete.
  root->SetActive(false);
  auto* panel = root->AddComponent<USDResetInfoPanel>();
  panel->_parts = BuildParts(*root);
  panel->Apply(View{});
  root->SetActive(true);
  return panel;
}

USDResetInfoPanel::Parts USDResetInfoPanel::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* content = engine::GameObject::Create("Panel", &root.GetTransform());
  engine::GameObject* animated = engine::GameObject::Create("Animated", &content->GetTransform());
  animated->GetTransform().SetLocalScale({0, 0, 0});
  parts.Panel = content;
  parts.Animated = &animated->GetTransform();
  return parts;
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
  if (_view.Active) return;
  engine::Debug::Log("USD reset notice opened");
  // Opened again while shrinking: the shrink stops, the opening grows it back.
  _closing.Kill();
  Apply(View{true, true, _view.OpenAnimations + 1});
  _opening = StartCoroutine(Opening());
}

engine::Routine USDResetInfoPanel::Opening() {
  co_await engine::WaitForSeconds(0.1f);
  // If the panel is closed when the wait ends, nothing grows.
  if (!_parts.Animated || !_view.Active) co_return;
  engine::Sequence::Create()
      .Append(engine::tween::Scale(*_parts.Animated, 1.15f, 0.2f))
      .Append(engine::tween::Scale(*_parts.Animated, 1.0f, 0.075f))
      .SetLink(this);
}

void USDResetInfoPanel::Close() {
  if (!_view.Active) return;
  View closing = _view;
  closing.Active = false;
  // With nothing to animate, no completion callback would come to clear Shown, so both flags drop
  // here.
  if (!_parts.Animated) {
    closing.Shown = false;
    Apply(closing);
    return;
  }
  Apply(closing);
  _closing = engine::Sequence::Create();
  _closing.Append(engine::tween::Scale(*_parts.Animated, 1.15f, 0.2f))
      .Append(engine::tween::Scale(*_parts.Animated, 0.0f, 0.075f))
      .OnComplete([this] {
        // Copies the view as it is at completion and changes only Shown.
        View closed = _view;
        closed.Shown = false;
        Apply(closed);
      })
      .SetLink(this);
}

void USDResetInfoPanel::Apply(const View& view) {
  if (_parts.Panel) _parts.Panel->SetActive(view.Shown);
  _view = view;
}

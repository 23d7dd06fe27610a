/*
 * Shows a cover whose close button comes up only after a delay; closing hides both and selects
 * button 2 of the bottom bar. The handle in _delayed ties the two together: opening again and
 * closing both cancel a reveal that is still waiting.
 */
#include "frontend/UnderMaintenancePanel.h"

#include "frontend/BottomBarControl.h"

UnderMaintenancePanel* UnderMaintenancePanel::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("UnderMaintenancePanel");
  auto* panel = root->AddComponent<UnderMaintenancePanel>();
  engine::GameObject* content = engine::GameObject::Create("PanelContent", &root->GetTransform());
  engine::GameObject* close = engine::GameObject::Create("CloseButton", &content->GetTransform());
  content->SetActive(false);
  close->SetActive(false);
  panel->Wire(content, close);
  return panel;
}

void UnderMaintenancePanel::Wire(engine::GameObject* content, engine::GameObject* closeButton, float closeButtonDelay) {
  _panelContent = content;
  _closeButton = closeButton;
  _closeButtonActivationDelay = closeButtonDelay;
}

void UnderMaintenancePanel::Awake() { ClaimInstance(this); }

void UnderMaintenancePanel::OnDestroy() { ReleaseInstance(this); }

void UnderMaintenancePanel::ActivatePanel() {
  if (_closeButton) _closeButton->SetActive(false);
  if (_panelContent) _panelContent->SetActive(true);
  // Opening again restarts the full wait: with 0.5 s, opening at 0 and again at 0.3 shows the
  // button at 0.8, not at 0.5.
  StopCoroutine(_delayed);
  _delayed = StartCoroutine(ShowCloseButtonDelayed());
}

engine::Routine UnderMaintenancePanel::ShowCloseButtonDelayed() {
  co_await engine::WaitForSeconds(_closeButtonActivationDelay);
  if (_closeButton) _closeButton->SetActive(true);
}

void UnderMaintenancePanel::DeactivatePanel() {
  // Without this, closing during the wait would let the coroutine switch the close button on
  // afterwards.
  StopCoroutine(_delayed);
  if (_panelContent) _panelContent->SetActive(false);
  if (_closeButton) _closeButton->SetActive(false);
  if (BottomBarControl* bar = BottomBarControl::Instance()) bar->SelectMenuButton(2);
}

/*
 * Keeps a text in step with the piggy bank's saving. Start draws it if the records are already
 * loaded, and the record's update event redraws it while the component is enabled. Both go through
 * UpdateText, which changes a copy of the current View and hands it to Apply, the one place that
 * writes to the widgets.
 */
#include "progression/UIPiggyBankAmount.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "progression/PiggyBankManager.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"

UIPiggyBankAmount* UIPiggyBankAmount::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("UIPiggyBankAmount", parent);
  // Inactive until the parts are built and the blank view is applied, so no update event reaches a
  // half-built counter.
  root->SetActive(false);
  auto* counter = root->AddComponent<UIPiggyBankAmount>();
  counter->_parts = BuildParts(*root);
  counter->Apply(View{});
  root->SetActive(true);
  return counter;
}

UIPiggyBankAmount::Parts UIPiggyBankAmount::BuildParts(engine::GameObject& root) {
  using engine::GameObject;
  Parts parts;
  GameObject* animated = GameObject::Create("Animated", &root.GetTransform());
  parts.Animated = &animated->GetTransform();
  parts.Value = GameObject::Create("Value", &animated->GetTransform())->AddComponent<engine::Text>();
  parts.Notice = GameObject::Create("BankFullNotice", &root.GetTransform());
  return parts;
}

void UIPiggyBankAmount::OnEnable() {
  _subscriptions += PiggyBankCloudDataController::OnPiggyBankDataUpdated.Subscribe(this, [this] { UpdateText(); });
}

void UIPiggyBankAmount::OnDisable() {
  _subscriptions.Clear();
  // Stops a pop that is still running, so that it does not go on scaling the transform of a
  // disabled counter.
  if (_parts.Animated) engine::tween::Kill(_parts.Animated.Get());
}

void UIPiggyBankAmount::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // If the records are not loaded yet, nothing is drawn here and the first text comes with the
  // update event.
  if (hub && hub->IsLoadedData) UpdateText();
}

void UIPiggyBankAmount::UpdateText() {
  CloudSaveController* hub = CloudSaveController::Instance();
  PiggyBankCloudDataController* record = hub ? hub->PiggyBankController : nullptr;
  if (!record) return;
  if (_parts.Animated) engine::tween::Scale(*_parts.Animated, 1.0f, 0.1f).SetEase(engine::Ease::OutBack);
  // Copying the current view keeps a notice that is already shown. A saving of 12.5 becomes
  // "12.5000".
  View v = _view;
  v.Amount = PiggyBankManager::F4(record->PiggyBankData.Data.TotalSaving);
  Apply(v);
  engine::Debug::Log("Piggy Bank Saving text updated");
}

void UIPiggyBankAmount::DisplayNotification() {
  View v = _view;
  v.NoticeShown = true;
  Apply(v);
}

void UIPiggyBankAmount::Apply(const View& view) {
  if (_parts.Value) _parts.Value->SetText(view.Amount);
  if (_parts.Notice) _parts.Notice->SetActive(view.NoticeShown);
  _view = view;
}

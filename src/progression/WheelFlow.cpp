/*
 * Carries wheel and piggy bank requests to the services and brings the answers back. Each request
 * event starts its own coroutine, which waits for the call and then reports the outcome. Spins are
 * answered directly on the wheel that exists by then, while item use and breaking go through the
 * piggy record and are answered by the two static events.
 */
#include "progression/WheelFlow.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "progression/GromWheel.h"
#include "progression/PiggyWheel.h"
#include "progression/WheelRequests.h"
#include "records/CloudSaveController.h"
#include "records/PiggyBankCloudDataController.h"
#include "services/CloudCodeManager.h"

// Returns the existing instance if there is one, so repeated calls do not add a second object with
// a second set of subscriptions.
WheelFlow* WheelFlow::Ensure() {
  if (WheelFlow* flow = Instance()) return flow;
  return engine::GameObject::Create("WheelFlow")->AddComponent<WheelFlow>();
}

void WheelFlow::OnEnable() {
  _subscriptions += WheelRequests::OnGromSpinRequested.Subscribe(this, [this] { SpinGrom(); });
  _subscriptions += WheelRequests::OnPiggySpinRequested.Subscribe(this, [this] { SpinPiggy(); });
  _subscriptions +=
      WheelRequests::OnPiggyItemUseRequested.Subscribe(this, [this](PiggyBankInventoryType kind) { UseItem(kind); });
  _subscriptions += WheelRequests::OnPiggyBreakRequested.Subscribe(this, [this] { Break(); });
}

engine::Task<void> WheelFlow::SpinGrom() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    if (GromWheel* wheel = GromWheel::Instance()) wheel->SpinFailed("the server-side function client is missing");
    co_return;
  }
  auto call = code->CloudCodeSpinGromWheel();
  std::optional<engine::Json> answer = co_await call.Guard(this);
  // Looked up only after the wait, since the panel may have been closed or rebuilt while the call
  // ran and an earlier pointer could be stale. Without a wheel the answer is dropped.
  GromWheel* wheel = GromWheel::Instance();
  if (!wheel) co_return;
  if (!answer)
    wheel->SpinFailed("the service did not spin the wheel");
  else
    wheel->SpinAnswered((*answer)["index"].get<int>(), (*answer)["value"].get<int>());
}

engine::Task<void> WheelFlow::SpinPiggy() {
  CloudCodeManager* code = CloudCodeManager::Instance();
  if (!code) {
    if (PiggyWheel* wheel = PiggyWheel::Instance()) wheel->SpinFailed("the server-side function client is missing");
    co_return;
  }
  auto call = code->CloudCodeSpinPiggyWheel();
  std::optional<engine::Json> answer = co_await call.Guard(this);
  // Same late lookup as for the other wheel. Here the answer's second value is the number of an
  // inventory kind, not an amount.
  PiggyWheel* wheel = PiggyWheel::Instance();
  if (!wheel) co_return;
  if (!answer)
    wheel->SpinFailed("the service did not spin the wheel");
  else
    wheel->SpinAnswered((*answer)["index"].get<int>(),
                        static_cast<PiggyBankInventoryType>((*answer)["kind"].get<int>()));
}

engine::Task<void> WheelFlow::UseItem(PiggyBankInventoryType kind) {
  CloudSaveController* hub = CloudSaveController::Instance();
  PiggyBankCloudDataController* piggy = hub ? hub->PiggyBankController : nullptr;
  // Stays false when the record is missing, so the event below still answers the request and a
  // panel waiting for it is not left hanging.
  bool used = false;
  if (piggy) {
    auto call = piggy->InventoryUsed(kind, 1);
    used = co_await call.Guard(this);
  }
  OnPiggyItemUseAnswered.Raise(kind, used);
}

engine::Task<void> WheelFlow::Break() {
  CloudSaveController* hub = CloudSaveController::Instance();
  PiggyBankCloudDataController* piggy = hub ? hub->PiggyBankController : nullptr;
  bool broken = false;
  if (piggy) {
    // Breaking the bank means using up one Hammer, so the result of that inventory call decides
    // whether the bank counts as broken.
    auto call = piggy->InventoryUsed(PiggyBankInventoryType::Hammer, 1);
    broken = co_await call.Guard(this);
  } else {
    engine::Debug::LogError("The piggy bank was not broken: its record is missing");
  }
  OnPiggyBreakAnswered.Raise(broken);
}

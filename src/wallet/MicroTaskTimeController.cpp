/*
 * Asks for the welcome offer's remaining time through an event and shows it as a countdown. Each
 * request parks a task source in `_waiting`, and the answer, which arrives by another event,
 * completes all of them at once. A running offer restarts the countdown coroutine, while an ended
 * one goes to `Expire`, which hides the text and tells the micro-task panel. Display changes go
 * through `Apply`, which also stores the view the next step starts from.
 */
#include "wallet/MicroTaskTimeController.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "records/CloudSaveController.h"
#include "wallet/MicroTaskController.h"
#include "wallet/WalletFlow.h"
#include "wallet/WalletPanelRequests.h"

MicroTaskTimeController* MicroTaskTimeController::Create(engine::Transform& parent) {
  WalletFlow::Ensure();
  engine::GameObject* root = engine::GameObject::Create("MicroTaskTime", &parent);
  // The root stays inactive until the parts are stored and the empty view applied, so it is not
  // switched on half built.
  root->SetActive(false);
  auto* timer = root->AddComponent<MicroTaskTimeController>();
  timer->_parts = BuildParts(*root);
  timer->Apply(View{});
  root->SetActive(true);
  return timer;
}

MicroTaskTimeController::Parts MicroTaskTimeController::BuildParts(engine::GameObject& root) {
  Parts parts;
  engine::GameObject* panel = engine::GameObject::Create("TimePanel", &root.GetTransform());
  parts.TimePanel = panel;
  parts.TimeText = engine::GameObject::Create("TimeText", &panel->GetTransform())->AddComponent<engine::Text>();
  return parts;
}

// Negative input counts as 0, and 0 gives an empty string. For example, 7509 gives 2, 5 and 9, so
// "2h 5m 9s", while 3600 gives "1h " with its trailing space.
std::string MicroTaskTimeController::FormatRemaining(int seconds) {
  if (seconds < 0) seconds = 0;
  const int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60, secs = seconds % 60;
  std::string text;
  if (hours > 0) text += std::to_string(hours) + "h ";
  if (minutes > 0) text += std::to_string(minutes) + "m ";
  if (secs > 0) text += std::to_string(secs) + "s";
  return text;
}

void MicroTaskTimeController::OnEnable() {
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { StartTimer(); });
  _subscriptions += WalletFlow::OnWelcomeOfferTimeRead.Subscribe(
      this, [this](const CloudCodeManager::RefreshTime& left) { TimeRead(left); });
}

void MicroTaskTimeController::Start() {
  CloudSaveController* hub = CloudSaveController::Instance();
  // Covers records that loaded before `OnEnable` subscribed, whose event would have been missed.
  if (hub && hub->IsLoadedData) StartTimer();
}

engine::Task<bool> MicroTaskTimeController::StartTimer() {
  engine::TaskSource<bool> answer;
  // Queued before the request is raised, so an answer given during the raise still finds this
  // caller.
  _waiting.push_back(answer);
  WalletPanelRequests::OnWelcomeOfferTimeRequested.Raise();
  return answer.GetTask();
}

void MicroTaskTimeController::TimeRead(const CloudCodeManager::RefreshTime& left) {
  // The list is emptied first, so a `StartTimer` call made by a handler below waits for its own
  // answer.
  std::vector<engine::TaskSource<bool>> waiting = std::exchange(_waiting, {});
  const bool runs = !left.Failed && !left.HasExpired;
  if (left.Failed) {
    engine::Debug::LogWarning("The welcome offer's remaining time could not be read");
    for (const auto& w : waiting) w.SetResult(runs);
    return;
  }
  View view = _view;
  view.RemainingTime = static_cast<int>(left.TimeRemaining);
  Apply(view);
  OnMicroTaskPanelInited.Raise();
  if (left.HasExpired) {
    Expire();
  } else {
    // Two live countdowns would each take a second off the same `RemainingTime`.
    StopCoroutine(_countdown);
    _countdown = StartCoroutine(Countdown());
  }
  for (const auto& w : waiting) w.SetResult(runs);
}

engine::Routine MicroTaskTimeController::Countdown() {
  View view = _view;
  view.Running = true;
  Apply(view);
  while (true) {
    if (_view.RemainingTime <= 0) {
      Expire();
      co_return;
    }
    // Copied afresh after each wait, because a new answer may have replaced the view meanwhile.
    view = _view;
    view.TimeShown = true;
    view.Text = FormatRemaining(view.RemainingTime);
    view.RemainingTime -= 1;
    Apply(view);
    if (view.RemainingTime <= 0) {
      Expire();
      co_return;
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}

void MicroTaskTimeController::Expire() {
  View view = _view;
  view.TimeShown = false;
  view.Running = false;
  Apply(view);
  if (MicroTaskController* panel = MicroTaskController::Instance()) panel->PanelExpired(false);
}

void MicroTaskTimeController::Apply(const View& view) {
  if (_parts.TimePanel) _parts.TimePanel->SetActive(view.TimeShown);
  if (_parts.TimeText) _parts.TimeText->SetText(view.Text);
  _view = view;
}

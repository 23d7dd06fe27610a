#include "match_ui/UIRPCController.h"

#include "heroes/Player.h"
#include "match/MainApp.h"
#include "match/MatchScenes.h"
#include "match/TimeManager.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Rpc.h"

void UIRPCController::AddToMatchScenes() {
  MatchScenes::InterfaceBuilder = [] {
    engine::GameObject* go = engine::GameObject::Create("UIRPCController");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<UIRPCController>();
  };
}

void UIRPCController::Awake() {
  if (!ClaimInstance(this)) return;
  _subscriptions +=
      TimeManager::OnRemainingTimeShown.Subscribe(this, [this](int s) { RPC_UpdateRemainingTimeText(s); });
  _subscriptions += TimeManager::OnElapsedTimeShown.Subscribe(this, [this](int s) { RPC_UpdateElapsedTimeText(s); });
  _subscriptions += TimeManager::OnTimeWarning.Subscribe(this, [this](int s) { RPC_DisplayTimeWarning(s); });
}

void UIRPCController::RPC_UpdateRemainingTimeText(int remainingSeconds) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_UpdateRemainingTimeText, remainingSeconds)) return;
  if (UITimeController* clock = UITimeController::Instance()) clock->UpdateRemainingTimeText(remainingSeconds);
}

void UIRPCController::RPC_UpdateElapsedTimeText(int elapsedSeconds) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_UpdateElapsedTimeText, elapsedSeconds)) return;
  if (UITimeController* clock = UITimeController::Instance()) clock->UpdateElapsedTimeText(elapsedSeconds);
}

void UIRPCController::RPC_DisplayTimeWarning(int remainingSeconds) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_DisplayTimeWarning, remainingSeconds)) return;
  MainApp* app = MainApp::Instance();
  Player* local = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (!local || local->IsDead()) return;
  if (UIWarningPanel* warnings = UIWarningPanel::Instance()) warnings->DisplayTimeWarning(remainingSeconds);
}

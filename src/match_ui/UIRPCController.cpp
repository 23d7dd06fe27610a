#include "match_ui/UIRPCController.h"

#include "heroes/Player.h"
#include "match/MainApp.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/net/Rpc.h"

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

/*
 * Turns match events raised on the host into network calls that update the HUD of each peer. Awake
 * subscribes to the timer and HUD events, and each handler checks the host role before calling its
 * RPC method. In those methods NET_RPC comes first: a true result ends the call there, a false one
 * lets the body run and pass the data to a local panel. Panels are looked up at that moment and
 * skipped when absent, so a peer without one just shows nothing.
 */
#include "match_ui/UIRPCController.h"

#include "heroes/Player.h"
#include "match/MainApp.h"
#include "match/MatchHudEvents.h"
#include "match/MatchScenes.h"
#include "match/TimeManager.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UINextWaveInfoPanel.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/Rpc.h"
#include "platform/net/WireFormat.h"
#include "sound/SoundManager.h"

namespace {
// Every peer takes the HUD's messages from the host only: a display message from anyone else would
// let one client put any text or notice on the others' screens.
constexpr net::RpcSources Host = net::RpcSources::StateAuthority;
constexpr net::RpcTargets Everyone = net::RpcTargets::All;
}  // namespace

// Only installs a builder; the object is created when the match scene code invokes it. The network
// object is added before the controller, which is a network behaviour and relies on it.
void UIRPCController::AddToMatchScenes() {
  MatchScenes::InterfaceBuilder = [] {
    engine::GameObject* go = engine::GameObject::Create("UIRPCController");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<UIRPCController>();
  };
}

// Converts between the amount and its integer wire form in thousandths, in which 2.5 is 2500.
int32_t UIRPCController::AmountToWire(float amount) { return net::ToWire(amount); }
float UIRPCController::AmountFromWire(int32_t thousandths) { return net::FromWire(thousandths); }

void UIRPCController::Awake() {
  // A second instance leaves before subscribing; otherwise each event would be sent twice.
  if (!ClaimInstance(this)) return;
  // The senders raise these on the host; only a spawned relay with the host's role sends.
  auto hostOnly = [this] { return IsSpawned() && HasStateAuthority(); };
  _subscriptions += TimeManager::OnRemainingTimeShown.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_UpdateRemainingTimeText(s);
  });
  _subscriptions += TimeManager::OnElapsedTimeShown.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_UpdateElapsedTimeText(s);
  });
  _subscriptions += TimeManager::OnTimeWarning.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_DisplayTimeWarning(s);
  });
  _subscriptions += MatchHudEvents::OnDisplayRemainingTimeForNextWave.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_DisplayRemainingTimeForNextWave(s);
  });
  _subscriptions += MatchHudEvents::OnDisplayIncomingCashReward.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_DisplayIncomingCashReward(s);
  });
  _subscriptions += MatchHudEvents::OnCashRewardCollected.Subscribe(
      this, [this, hostOnly](net::NetworkObject* collector, float amount) {
        if (hostOnly()) RPC_DisplayCashRewardCollected(collector, amount);
      });
  _subscriptions += MatchHudEvents::OnDisplayIncomingBoss.Subscribe(this, [this, hostOnly](int s) {
    if (hostOnly()) RPC_DisplayIncomingBoss(s);
  });
  _subscriptions += MatchHudEvents::OnDisplayMiniBossKilled.Subscribe(
      this, [this, hostOnly](net::NetworkObject* killer, float amount) {
        if (hostOnly()) RPC_DisplayMiniBossKilled(killer, amount);
      });
}

void UIRPCController::RPC_UpdateRemainingTimeText(int remainingSeconds) {
  // The arguments must match the method's own parameters in order, as they are what the call
  // carries.
  if (NET_RPC(Host, Everyone, RPC_UpdateRemainingTimeText, remainingSeconds)) return;
  if (UITimeController* clock = UITimeController::Instance()) clock->UpdateRemainingTimeText(remainingSeconds);
}

void UIRPCController::RPC_UpdateElapsedTimeText(int elapsedSeconds) {
  if (NET_RPC(Host, Everyone, RPC_UpdateElapsedTimeText, elapsedSeconds)) return;
  if (UITimeController* clock = UITimeController::Instance()) clock->UpdateElapsedTimeText(elapsedSeconds);
}

void UIRPCController::RPC_DisplayTimeWarning(int remainingSeconds) {
  if (NET_RPC(Host, Everyone, RPC_DisplayTimeWarning, remainingSeconds)) return;
  MainApp* app = MainApp::Instance();
  Player* local = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  // The warning is for living heroes: a peer whose hero is dead or not found drops it, although
  // the call itself reached that peer.
  if (!local || local->IsDead()) return;
  if (UIWarningPanel* warnings = UIWarningPanel::Instance()) warnings->DisplayTimeWarning(remainingSeconds);
}

void UIRPCController::RPC_DisplayRemainingTimeForNextWave(int remainingSeconds) {
  if (NET_RPC(Host, Everyone, RPC_DisplayRemainingTimeForNextWave, remainingSeconds)) return;
  if (UINextWaveInfoPanel* panel = UINextWaveInfoPanel::Instance()) panel->UpdateRemainingText(remainingSeconds);
}

void UIRPCController::RPC_DisplayIncomingCashReward(int countdown) {
  if (NET_RPC(Host, Everyone, RPC_DisplayIncomingCashReward, countdown)) return;
  if (UICashRewardStatusPanel* panel = UICashRewardStatusPanel::Instance()) panel->DisplayIncomingCashInfo(countdown);
}

void UIRPCController::RPC_DisplayIncomingBoss(int countdown) {
  if (NET_RPC(Host, Everyone, RPC_DisplayIncomingBoss, countdown)) return;
  if (UIBossStatusPanel* panel = UIBossStatusPanel::Instance()) panel->DisplayIncomingBossInfo(countdown);
}

// Decides per peer, so one call gives different results: with three players, the hero's owner gets
// Reward and the other two get WinnerInfo. A null or no longer valid hero gives None.
UIRPCController::Notice UIRPCController::NoticeFor(net::NetworkObject* hero) {
  if (!hero || !hero->IsValid()) return Notice::None;
  return hero->HasInputAuthority() ? Notice::Reward : Notice::WinnerInfo;
}

namespace {
// A template because the boss and cash panels are separate types; a panel passed here needs
// DisplayReward and DisplayWinnerInfo with these parameters. Sound and panel are checked
// independently, so a missing panel still leaves the sound, and a missing sound manager still
// leaves the notice.
template <class Panel>
void ShowNotice(Panel* panel, net::NetworkObject* hero, float amount) {
  const UIRPCController::Notice notice = UIRPCController::NoticeFor(hero);
  // Without a usable hero neither sound nor panel is triggered.
  if (notice == UIRPCController::Notice::None) return;
  SoundManager* sound = SoundManager::Instance();
  if (notice == UIRPCController::Notice::Reward) {
    if (sound) sound->GameplaySoundPlay(Enums::GameplaySoundTypes::BossHuntedCongratz);
    if (panel) panel->DisplayReward(hero, amount);
  } else {
    if (sound) sound->GameplaySoundPlay(Enums::GameplaySoundTypes::BossHunted);
    if (panel) panel->DisplayWinnerInfo(hero, amount);
  }
}
}  // namespace

// The collector travels as a network object, and each receiver tests its own authority over it in
// ShowNotice to choose the notice.
void UIRPCController::RPC_DisplayCashRewardCollected(net::NetworkObject* collector, float amount) {
  if (NET_RPC(Host, Everyone, RPC_DisplayCashRewardCollected, collector, amount)) return;
  ShowNotice(UICashRewardStatusPanel::Instance(), collector, amount);
}

void UIRPCController::RPC_DisplayMiniBossKilled(net::NetworkObject* killer, float amount) {
  if (NET_RPC(Host, Everyone, RPC_DisplayMiniBossKilled, killer, amount)) return;
  ShowNotice(UIBossStatusPanel::Instance(), killer, amount);
}

#pragma once
// The networked relay of the match scene through which host-only match code makes every peer's HUD
// show the same timer texts and warnings: it sends what the match clock raises. Each call runs on
// the sender too.
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

class UIRPCController : public net::NetworkBehaviour, public engine::Singleton<UIRPCController> {
 public:
  // Makes every match scene start with the relay (its first networked object).
  static void AddToMatchScenes();

  void RPC_UpdateRemainingTimeText(int remainingSeconds);
  void RPC_UpdateElapsedTimeText(int elapsedSeconds);
  void RPC_DisplayTimeWarning(int remainingSeconds);

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Subscriptions _subscriptions;
};

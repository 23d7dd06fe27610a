#pragma once
// The networked relay of the match scene through which host-only match code makes every peer's HUD
// show the same timer texts, warnings, next-wave countdown and boss and cash notices. Its eight calls
// keep their index order; each runs on the sender too, and every peer accepts them only from the
// host. Dollar amounts travel in thousandths.
#include <cstdint>

#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/net/NetworkBehaviour.h"

namespace net {
class NetworkObject;
}
class Player;

class UIRPCController : public net::NetworkBehaviour, public engine::Singleton<UIRPCController> {
 public:
  // Makes every match scene start with the relay (its first networked object).
  static void AddToMatchScenes();

  // Call indexes as they travel in the call header.
  enum class Call : int32_t {
    UpdateRemainingTimeText = 1,
    UpdateElapsedTimeText = 2,
    DisplayTimeWarning = 3,
    DisplayRemainingTimeForNextWave = 4,
    DisplayIncomingCashReward = 5,
    DisplayCashRewardCollected = 6,
    DisplayIncomingBoss = 7,
    DisplayMiniBossKilled = 8,
  };
  // An amount as calls 6 and 8 carry it, and as the receiver reads it back.
  static int32_t AmountToWire(float amount);
  static float AmountFromWire(int32_t thousandths);

  void RPC_UpdateRemainingTimeText(int remainingSeconds);
  void RPC_UpdateElapsedTimeText(int elapsedSeconds);
  void RPC_DisplayTimeWarning(int remainingSeconds);
  void RPC_DisplayRemainingTimeForNextWave(int remainingSeconds);
  void RPC_DisplayIncomingCashReward(int countdown);
  void RPC_DisplayCashRewardCollected(net::NetworkObject* collector, float amount);
  void RPC_DisplayIncomingBoss(int countdown);
  void RPC_DisplayMiniBossKilled(net::NetworkObject* killer, float amount);

  // The body of calls 6 and 8 on this peer: whose notice it is.
  enum class Notice { None, Reward, WinnerInfo };
  static Notice NoticeFor(net::NetworkObject* hero);

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Subscriptions _subscriptions;
};

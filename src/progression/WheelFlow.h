#pragma once
// The wheels' and the piggy bank's service calls, kept out of their panels: it listens to
// WheelRequests, makes the keyed call and hands the answer to the panel that asked.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "remote/PiggyBankInventoryType.h"

class WheelFlow : public engine::Component, public engine::Singleton<WheelFlow> {
 public:
  // The piggy bank's break and item use were answered: applied or not.
  static inline engine::Event<bool> OnPiggyBreakAnswered;
  static inline engine::Event<PiggyBankInventoryType, bool> OnPiggyItemUseAnswered;

  // The one instance, made on a persistent object of its own when there is none.
  static WheelFlow* Ensure();

 protected:
  void Awake() override { ClaimInstance(this, true); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Task<void> SpinGrom();
  engine::Task<void> SpinPiggy();
  engine::Task<void> UseItem(PiggyBankInventoryType kind);
  engine::Task<void> Break();

  engine::Subscriptions _subscriptions;
};

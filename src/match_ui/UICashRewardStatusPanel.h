#pragma once
// The cash pickup's status on the HUD: the countdown before it comes, the arrow towards it while it is
// on the map, and the notice once a hero took it.
#include "match_ui/UIMapObjectStatusPanel.h"
#include "platform/engine/Singleton.h"

class XPStar;

class UICashRewardStatusPanel : public UIMapObjectStatusPanel, public engine::Singleton<UICashRewardStatusPanel> {
 public:
  static UICashRewardStatusPanel* Instance() { return engine::Singleton<UICashRewardStatusPanel>::Instance(); }
  static UICashRewardStatusPanel* Create(engine::Transform& parent);

  void DisplayIncomingCashInfo(int countdown) { StartCountdown(countdown); }
  void CashRewardSpawned(engine::Transform* cash);
  void CashRewardCollected() { Gone(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override { ReleaseInstance(this); }

  std::string CountdownLabel(int value) const override { return "Cash in: " + std::to_string(value); }
  int FirstOffset() const override { return 1; }
  const char* WinnerLog() const override { return "Cash Hunted"; }
  bool HidesIndicatorOnFirstFrame() const override { return true; }
  bool IsHeldObjectValid() const override;

 private:
  engine::Ref<XPStar> _cashNetworkObject;
};

#pragma once
// The mini boss's status on the HUD: the countdown before it comes, the arrow towards it and its life
// bar while it is on the map, and the notice once a hero killed it.
#include "match_ui/UIMapObjectStatusPanel.h"
#include "platform/engine/Image.h"
#include "platform/engine/Singleton.h"

class EnemyAI;

class UIBossStatusPanel : public UIMapObjectStatusPanel, public engine::Singleton<UIBossStatusPanel> {
 public:
  static UIBossStatusPanel* Instance() { return engine::Singleton<UIBossStatusPanel>::Instance(); }
  static UIBossStatusPanel* Create(engine::Transform& parent);

  // The life bar and the name text of the reward ("you").
  void WireBoss(engine::RectTransform* remainingHealth, engine::Text* winnerPlayerName);

  // The life bar's width for a life: within 0 .. full width, 0 when the maximum is not above 0.
  static float LifeBarWidth(float fillMaxValue, int currentLife, int maxLife);

  void DisplayIncomingBossInfo(int countdown) { StartCountdown(countdown); }
  void MiniBossSpawned(engine::Transform* boss);
  void MiniBossDead() { Gone(); }

  float LifeBarWidth() const { return _bossRemainingHealth ? _bossRemainingHealth->GetSizeDelta().x : 0; }
  float FillMaxValue() const { return _fillMaxValue; }
  std::string RewardNameText() const { return _winnerPlayerName ? _winnerPlayerName->GetText() : ""; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override { ReleaseInstance(this); }

  std::string CountdownLabel(int value) const override;
  int FirstOffset() const override { return 0; }
  const char* WinnerLog() const override { return "Boss Hunted"; }
  void UpdateExtras() override;
  void SetRewardName() override;
  bool HidesIndicatorOnFirstFrame() const override { return false; }
  bool IsHeldObjectValid() const override;

 private:
  engine::Ref<engine::RectTransform> _bossRemainingHealth;
  engine::Ref<engine::Text> _winnerPlayerName;
  engine::Ref<EnemyAI> _currentBossInMap;
  float _fillMaxValue = 0;
};

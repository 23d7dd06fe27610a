#pragma once
// The mini boss's status on the HUD: the countdown before it comes, the arrow towards it and its life
// bar while it is on the map, and the notice once a hero killed it.
#include <string>

#include "match_ui/UIMapObjectStatusPanel.h"
#include "platform/engine/Image.h"
#include "platform/engine/Singleton.h"

class EnemyAI;

class UIBossStatusPanel : public UIMapObjectStatusPanel, public engine::Singleton<UIBossStatusPanel> {
 public:
  static UIBossStatusPanel* Instance() { return engine::Singleton<UIBossStatusPanel>::Instance(); }

  // The shared status parts and the boss's own: the life bar and the name text of the reward ("you").
  struct Parts {
    UIMapObjectStatusPanel::Parts Status;
    engine::Ref<engine::RectTransform> RemainingHealth;
    engine::Ref<engine::Text> WinnerPlayerName;
  };
  struct View {
    bool CountdownShown = false;
    std::string CountdownText;
    bool IndicatorShown = false;
    float LifeBarWidth = 0;
    bool WinnerShown = false;
    std::string WinnerName;
    std::string WinnerRewardText;
    bool RewardShown = false;
    std::string RewardText;
    std::string MultiplyText;
    std::string RewardName;
    bool operator==(const View&) const = default;
  };

  static UIBossStatusPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The life bar's width for a life: within 0 .. full width, 0 when the maximum is not above 0.
  static float LifeBarWidth(float fillMaxValue, int currentLife, int maxLife);

  void DisplayIncomingBossInfo(int countdown) { StartCountdown(countdown); }
  void MiniBossSpawned(engine::Transform* boss);
  void MiniBossDead() { Gone(); }

  // What the panel shows. The shared status routines write their own parts, so their half is read
  // from them; the boss's life bar and reward name come from its Apply.
  const View& State() const;
  float FillMaxValue() const { return _fillMaxValue; }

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
  void Apply(float lifeBarWidth, const std::string& rewardName);

  engine::Ref<engine::RectTransform> _bossRemainingHealth;
  engine::Ref<engine::Text> _winnerPlayerName;
  engine::Ref<EnemyAI> _currentBossInMap;
  float _fillMaxValue = 0;
  mutable View _view;
};

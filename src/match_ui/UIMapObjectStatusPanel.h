#pragma once
// What the boss and the cash status panels share: a countdown before the boss or pickup comes, an
// indicator whose arrow turns from the local hero towards it while it is on the map (moved down while
// a level-up choice is on screen), and the notices once a hero took it: the winner notice (another
// hero) or the reward animation (this peer's hero). Every routine and tween runs on game time, so a
// paused match still plays them out.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace net {
class NetworkObject;
}
class Player;
class SkillStatController;

class UIMapObjectStatusPanel : public engine::Component {
 public:
  // The scene references (the match HUD template sets them).
  struct Parts {
    engine::Ref<engine::RectTransform> DisplayerPanel;  // indicator: arrow (and the boss's life bar)
    engine::Ref<engine::Transform> DisplayArrow;
    engine::Ref<engine::GameObject> IncomingPanel;
    engine::Ref<engine::Text> CountdownText;
    engine::Ref<engine::GameObject> WinnerInfoPanel;
    engine::Ref<engine::Text> WinnerRewardInfoText;
    std::vector<engine::Ref<engine::Text>> WinnerPlayerNameTexts;
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Text> UsdMultiplyText;
    std::vector<engine::Ref<engine::Text>> WinnerPlayerRewardTexts;
    engine::Ref<engine::GameObject> UsdAnimVfx;
  };
  void Wire(const Parts& parts);

  // The arrow's angle about Z towards a target: atan2(dz, dx) in degrees plus 135.
  static float ArrowAngle(const engine::Vector3& hero, const engine::Vector3& target);
  static constexpr float LevelUpShift = 375.0f;

  void DisplayWinnerInfo(net::NetworkObject* hero, float amount);
  void DisplayReward(net::NetworkObject* hero, float amount);
  void SetWinnerUI(net::NetworkObject* hero, float amount);
  // The per-frame work: the arrow (and the boss's life bar) while the boss or pickup is on the map.
  void UpdateIndicator();

  // What the panel shows (the HUD's state model).
  bool IsIndicatorShown() const { return _parts.DisplayerPanel && _parts.DisplayerPanel->GetGameObject().ActiveSelf(); }
  bool IsCountdownShown() const { return _parts.IncomingPanel && _parts.IncomingPanel->ActiveSelf(); }
  bool IsCountdownRunning() const { return _countdown.IsRunning(); }
  std::string CountdownText() const { return _parts.CountdownText ? _parts.CountdownText->GetText() : ""; }
  bool IsWinnerInfoShown() const { return _parts.WinnerInfoPanel && _parts.WinnerInfoPanel->ActiveSelf(); }
  std::string WinnerRewardInfoText() const {
    return _parts.WinnerRewardInfoText ? _parts.WinnerRewardInfoText->GetText() : "";
  }
  std::string WinnerName() const;
  bool IsRewardShown() const { return _parts.RewardPanel && _parts.RewardPanel->ActiveSelf(); }
  std::string RewardText() const;
  std::string MultiplyText() const { return _parts.UsdMultiplyText ? _parts.UsdMultiplyText->GetText() : ""; }
  float ArrowRotationZ() const;
  float IndicatorY() const { return _parts.DisplayerPanel ? _parts.DisplayerPanel->GetAnchoredPosition().y : 0; }
  float PanelDefaultY() const { return _panelDefaultYPos; }
  bool IsActiveOnMap() const { return _isActive; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override { UpdateIndicator(); }

  // The countdown's text for a number; the first number shown is the countdown plus FirstOffset().
  virtual std::string CountdownLabel(int value) const = 0;
  virtual int FirstOffset() const = 0;
  virtual const char* WinnerLog() const = 0;
  // The boss's own extras: its life bar each frame, the "you" name of the reward.
  virtual void UpdateExtras() {}
  virtual void SetRewardName() {}
  virtual bool HidesIndicatorOnFirstFrame() const = 0;
  // The held boss or pickup is still valid in the simulation.
  virtual bool IsHeldObjectValid() const = 0;

  void StartCountdown(int countdown);
  void Appeared(engine::Transform* target);
  void Gone();
  Player* GetLocalPlayer();

  Parts _parts;
  engine::Ref<engine::Transform> _inMap;
  engine::Ref<Player> _localPlayer;
  bool _isActive = false;
  engine::Subscriptions _subscriptions;

 private:
  engine::Routine Countdown(int countdown);
  engine::Routine WinnerRoutine(net::NetworkObject* hero, float amount);
  engine::Routine RewardRoutine(net::NetworkObject* hero, float amount);
  void GameStarted();
  void LocalPlayerLevelUp();
  void LocalPlayerSelectedStat();
  void Unhook();

  engine::RoutineHandle _countdown;
  float _panelDefaultYPos = 0;
  bool _isInited = false;
  engine::Ref<SkillStatController> _hookedStats;
  engine::Subscriptions _statSubscriptions;
};

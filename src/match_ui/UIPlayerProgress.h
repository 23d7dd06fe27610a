#pragma once
// The local hero's level bar: XP towards the next level, the level text and a pulse on every
// level-up (queued level-ups pulse one after the other). Shown in the hunt, try, survive and bounty
// matches from their start to their end.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class Player;

class UIPlayerProgress : public engine::Component, public engine::Singleton<UIPlayerProgress> {
 public:
  static UIPlayerProgress* Create(engine::Transform& parent);

  engine::Ref<engine::GameObject> AnimatedRoot;
  engine::Ref<engine::Transform> ProgressBar;
  engine::Ref<engine::RectTransform> ProgressFillImage;
  engine::Ref<engine::Text> LevelText;

  // The fill's width for some XP of a requirement: within 0 .. full width, 0 without a requirement.
  static float FillWidth(float fillMaxValue, int xp, int requiredXp);

  void Initialize();
  void LevelUp();
  void ControlGainSkillStatCount();
  void GameEnded();
  // The per-frame work: the fill follows the hero's XP.
  void UpdateFill();
  bool IsShown() const { return AnimatedRoot && AnimatedRoot->ActiveSelf(); }
  int PendingLevelUps() const { return _gainLevelUpCount; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { UpdateFill(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void StartLevelUpAnimation();

  engine::Ref<Player> _relatedPlayer;
  int _gainLevelUpCount = 0;
  int _exp = 0;
  float _fillMaxValue = 0;
  bool _isUpdateActive = false;
  bool _isInited = false;
  engine::Sequence _levelUpSequence;
  engine::Subscriptions _subscriptions;
};

#pragma once
// One card of the skill choice popup: the skill's picture, translated name and description, and the
// button that picks it.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Text.h"

class UISkillStatPanelControl;

class UISkillStatObject : public engine::Component {
 public:
  // The card's objects under `parent`, hidden.
  static UISkillStatObject* Create(engine::Transform& parent, UISkillStatPanelControl* panel, int index);

  engine::Ref<engine::RectTransform> AnimatedRoot;
  engine::Ref<engine::Button> SelectButton;
  engine::Ref<engine::Image> SkillPicture;
  engine::Ref<engine::Text> SkillName;
  engine::Ref<engine::Text> SkillInfo;
  engine::Ref<engine::GameObject> Shiny;
  int SelectNumb = 0;

  void Initialize(Enums::StatTypes skillTypes, int level, int selectNumb);
  void SelectSkillStat();
  void ActivatedButton();
  void DeactivatedButton();
  void AnimatedObject();
  // Seconds the card's shine waits before its first play.
  float ShineDelay() const { return _shineDelay; }

 private:
  void SetPressable(bool pressable);

  engine::Ref<UISkillStatPanelControl> _panel;
  engine::Sequence _flourish;
  engine::Subscription _clickSubscription;
  float _shineDelay = 0;
};

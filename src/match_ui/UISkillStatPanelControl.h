#pragma once
// The skill choice popup: when the local hero levels up its skill controller offers two skills; the
// popup shows them as two cards, which become pressable once both are shown, and reports the tapped
// card back with SelectSkill. A pick makes both cards unpressable first, so a double tap picks once.
#include <array>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"

class SkillStatController;
class UISkillStatObject;

class UISkillStatPanelControl : public engine::Component {
 public:
  static UISkillStatPanelControl* Instance() { return _instance.Get(); }
  // The popup's objects under `parent` (part of the match interface).
  static UISkillStatPanelControl* Create(engine::Transform& parent);

  static constexpr float CardInterval = 0.05f;
  static constexpr float ButtonsDelay = 0.15f;
  static constexpr float CloseWait = 0.25f;

  engine::RectTransform* PanelParent() const { return _panelParent.Get(); }
  UISkillStatObject* Card(int index) const;
  bool IsOpen() const;

  void OpenPopup(const std::vector<Enums::StatTypes>& selectableSkillTypes, const std::array<int, 2>& upgradeLevel);
  void ClosePopup(int selectIndex);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Opening(std::vector<Enums::StatTypes> skills, std::array<int, 2> levels);
  engine::Routine Closing(int selectIndex);
  void SetUp();

  static inline engine::Ref<UISkillStatPanelControl> _instance;
  engine::Ref<engine::RectTransform> _panelParent;
  std::array<engine::Ref<UISkillStatObject>, 2> _uiSkillStatObject;
  engine::Ref<SkillStatController> _offerOwner;
  bool _isSetUp = false;
  engine::Subscriptions _subscriptions;
};

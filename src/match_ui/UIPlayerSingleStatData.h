/*
 * Keeps the texts of a stat row together with the last value and level read for it. The numbers
 * are a cache: they change only in UpdateStatValues and reach the screen only through UpdateUI,
 * with UpdateStatData running both in that order.
 */
#pragma once
// One row of the hero stat panel: the stat's name, its value with one decimal and how often it was
// picked.
#include <string>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

class SkillStatController;

class UIPlayerSingleStatData : public engine::Component {
 public:
  void Wire(engine::Text* statNameText, engine::Text* statValueText, engine::Text* statLevelText);
  void Init(Enums::StatTypes statType, SkillStatController* stats);
  void UpdateStatData();
  void UpdateStatValues();
  void UpdateUI();
  void StatChanged();

  Enums::StatTypes StatType() const { return _statStype; }
  // These getters return what the text component holds, not the cached numbers, and an empty
  // string when the component is absent.
  std::string NameText() const { return _statNameText ? _statNameText->GetText() : ""; }
  std::string ValueText() const { return _statValueText ? _statValueText->GetText() : ""; }
  std::string LevelText() const { return _statLevelText ? _statLevelText->GetText() : ""; }

 private:
  engine::Ref<engine::Text> _statNameText;
  engine::Ref<engine::Text> _statValueText;
  engine::Ref<engine::Text> _statLevelText;
  engine::Ref<SkillStatController> _stats;
  Enums::StatTypes _statStype = Enums::StatTypes::None;
  float _statValue = 0;
  int _statLevel = 0;
};

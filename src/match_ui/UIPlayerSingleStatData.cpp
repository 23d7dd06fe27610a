/*
 * Copies one stat's value and level from the hero's stat controller into cached fields, then
 * writes them to the row's texts. Wire has to come before Init, since Init writes the name once
 * and later refreshes touch only value and level.
 */
#include "match_ui/UIPlayerSingleStatData.h"

#include <fmt/format.h>

#include "heroes/SkillStatController.h"
#include "platform/engine/Debug.h"

void UIPlayerSingleStatData::Wire(engine::Text* statNameText, engine::Text* statValueText,
                                  engine::Text* statLevelText) {
  _statNameText = statNameText;
  _statValueText = statValueText;
  _statLevelText = statLevelText;
}

void UIPlayerSingleStatData::Init(Enums::StatTypes statType, SkillStatController* stats) {
  _statStype = statType;
  _stats = stats;
  if (_statNameText) _statNameText->SetText(engine::EnumToString(statType));
  UpdateStatData();
}

void UIPlayerSingleStatData::UpdateStatData() {
  UpdateStatValues();
  UpdateUI();
}

void UIPlayerSingleStatData::UpdateStatValues() {
  SkillStatController* stats = _stats.Get();
  // A controller that is gone yields 0 and level 0 instead of keeping the last numbers.
  _statValue = stats ? stats->GetStatValue(_statStype) : 0.0f;
  _statLevel = stats ? stats->GetStatLevel(_statStype) : 0;
}

void UIPlayerSingleStatData::UpdateUI() {
  // One decimal is kept, so 12.34 reads "12.3".
  if (_statValueText) _statValueText->SetText(fmt::format("{:.1f}", _statValue));
  if (_statLevelText) _statLevelText->SetText(std::to_string(_statLevel));
}

void UIPlayerSingleStatData::StatChanged() {
  engine::Debug::Log("Sat Changed");
  UpdateStatData();
}

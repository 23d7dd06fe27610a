#pragma once
// One hero kind. Templates, models, pictures and sound groups are named by content id.
#include <string>

#include "common/CharacterSkillStatsData.h"

struct CharacterData {
  std::string CharacterID;  // the numeric id in decimal ("0", "7")
  std::string CharacterName;
  std::string CharacterPrefab;  // networked hero template
  std::string CharacterModel;   // menu display model
  std::string CharacterIcon;
  Enums::CharacterType CharacterType = Enums::CharacterType::Robin;
  Enums::AttackRangeTypes AttackRangeTypes = Enums::AttackRangeTypes::Melee;
  Enums::AttackStyle AttackStyle = Enums::AttackStyle::Ricochet;
  ::CharacterSkillStatsData CharacterSkillStatsData;
  std::string CharacterSonvaleGroup;
  bool IsReady = false;
  int MinRequiredSeason = 0;

  GAME_JSON_RECORD(CharacterData, CharacterID, CharacterName, CharacterPrefab, CharacterModel, CharacterIcon,
                   CharacterType, AttackRangeTypes, AttackStyle, CharacterSkillStatsData, CharacterSonvaleGroup,
                   IsReady, MinRequiredSeason)
};

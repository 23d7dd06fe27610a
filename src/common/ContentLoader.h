#pragma once
// Loads the content pack (content/design/*.json, content/templates/*.json) into records by field name
// and validates it. A file that is malformed or inconsistent yields errors naming the file and the
// field; the caller refuses to start with any error.
//
// Files and their members:
//   design/characters.json        CharacterDatas
//   design/skills.json            SkillDatas
//   design/enemies.json           EnemiesData
//   design/ai_styles.json         AIStyleData
//   design/modes.json             GameModeDatas
//   design/seasons.json           SeasonsData
//   design/pickups.json           XPStars, Coin, USD
//   design/waves.json             WavesDatas
//   design/coop.json              WaveRewards, MarketItemsPrice
//   design/pools.json             ScenePoolObjectsData
//   design/vfx.json               GameVFXDataContainer
//   design/quests.json            QuestsDatas, RandomQuestData
//   design/end_game_rewards.json  EndGameRewardsData, GameChestRewards
//   design/shop.json              ShopContents, ShopContentUIDatas, OfferUIDatas, ClaimableRewards
//   templates/*.json              Templates (merged, files in name order)
//   i18n/en.json                  term -> text (every value a text)
//   remote_config/defaults.json   the authored remote configuration (a JSON object)
// Map names of the mode records refer to maps/<name>.json.
#include <filesystem>
#include <string>

#include "common/ContentError.h"
#include "common/GameDataManager.h"

struct ContentLoadResult {
  ContentPack Pack;
  ContentErrors Errors;

  bool Ok() const { return Errors.empty(); }
  // One line per error.
  std::string Report() const;
};

class ContentLoader {
 public:
  static ContentLoadResult Load(const std::filesystem::path& contentRoot, ContentLoadOptions options = {});
  // Loads and, when the pack is sound, hands it to the catalogue. The errors otherwise.
  static ContentErrors LoadInto(GameDataManager& catalogue, const std::filesystem::path& contentRoot,
                                ContentLoadOptions options = {});
};

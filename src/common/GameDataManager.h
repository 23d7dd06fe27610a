#pragma once
// The design-data catalogue: one persistent component holding every design record for the run of the
// app. Lookups scan from the first element and return the first match; a miss logs its message with
// the warning colour tag and returns null. Records are read-only: callers get const pointers.
#include <optional>
#include <string>
#include <vector>

#include "common/AIStyleData.h"
#include "common/CharacterData.h"
#include "common/ClaimableRewardData.h"
#include "common/EndGameRewardsData.h"
#include "common/GameChestReward.h"
#include "common/GameModeData.h"
#include "common/GameVFXDataContainer.h"
#include "common/ItemsPriceData.h"
#include "common/OfferUIDatas.h"
#include "common/QuestsData.h"
#include "common/ScenePoolObjectsData.h"
#include "common/SeasonData.h"
#include "common/ShopContentUIDatas.h"
#include "common/ShopContents.h"
#include "common/SingleEnemyData.h"
#include "common/SkillData.h"
#include "common/TemplateData.h"
#include "common/WavesData.h"
#include "common/WavesRewardData.h"
#include "platform/engine/Singleton.h"

// Everything the content pack holds, as loaded.
struct ContentPack {
  std::vector<CharacterData> CharacterDatas;
  std::vector<SkillData> SkillDatas;
  std::vector<SingleEnemyData> EnemiesData;
  std::vector<::AIStyleData> AIStyleData;
  std::vector<GameModeData> GameModeDatas;
  std::vector<SeasonData> SeasonsData;
  std::vector<std::string> XPStars;  // pickup templates, one per star type
  std::string Coin;
  std::string USD;
  std::vector<WavesData> WavesDatas;
  WavesRewardData WaveRewards;
  CoopModeMarket::ItemsPriceData MarketItemsPrice;
  ScenePoolObjectsData PoolObjectsData;
  GameVFXDataContainer VFXData;
  std::vector<QuestsData> QuestsDatas;
  QuestsData RandomQuestData;  // the pool the daily and weekly lists are drawn from
  std::vector<EndGameRewardsData> EndGameRewards;
  GameChestReward GameChestRewards;
  ShopContents Shop;
  ShopContentUIDatas ShopUI;
  OfferUIDatas OfferUI;
  std::vector<ClaimableRewardData> ClaimableRewards;
  std::vector<TemplateData> Templates;
  std::vector<std::string> TemplateFiles;  // the file each template came from (same order)

  // Points every wave entry at its enemy record (after the pack is in its final place in memory).
  void ResolveReferences();
  const TemplateData* FindTemplate(const std::string& name) const;
  const WavesData* FindWavesData(const std::string& waveName) const;
  const SingleEnemyData* FindEnemy(Enums::EnemyName type) const;
};

class GameDataManager : public engine::Component, public engine::Singleton<GameDataManager> {
 public:
  // The catalogue fields.
  const std::vector<::AIStyleData>& AIStyleData() const { return _pack.AIStyleData; }
  const std::vector<::SkillData>& SkillDatas() const { return _pack.SkillDatas; }
  const std::vector<::CharacterData>& CharacterDatas() const { return _pack.CharacterDatas; }
  const std::vector<SingleEnemyData>& EnemiesData() const { return _pack.EnemiesData; }
  const std::vector<std::string>& XPStars() const { return _pack.XPStars; }
  const std::string& Coin() const { return _pack.Coin; }
  const std::string& USD() const { return _pack.USD; }
  const std::vector<::SeasonData>& SeasonsData() const { return _pack.SeasonsData; }
  const std::vector<::GameModeData>& GameModeDatas() const { return _pack.GameModeDatas; }
  // The rest of the content pack (waves, pools, effects, quests, shop, templates, ...).
  const ContentPack& Content() const { return _pack; }

  // Replaces the catalogue's content.
  void SetContent(ContentPack pack);

  const ::CharacterData* GetCharacterData(Enums::CharacterType type) const;
  const ::CharacterData* GetCharacterDataWithID(int id) const;
  const CharacterSkillStatsData* GetCharacterSkillStatsData(Enums::CharacterType type) const;
  const SingleEnemyData* GetEnemyData(Enums::EnemyName type) const;
  const SingleEnemyData* GetEnemyDataWithQuestType(Enums::EnemyName type) const;
  const ::AIStyleData* GetAIStyleData(AIPlayStyles style) const;
  const ::SkillData* GetSkillData(Enums::StatTypes type) const;
  // The pickup template of that star type.
  const TemplateData* GetXpStar(Enums::XPStarTypes type) const;
  // The season whose id is the remote configuration's active season.
  const ::SeasonData* GetCurrentSeason() const;
  // The mode's picture.
  std::optional<std::string> GetModeData(Enums::GameMode mode) const;

  // Authoring: sorts skills by stat, heroes by numeric id and enemies by species (stable, ascending).
  void RefreshDataList();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ContentPack _pack;
};

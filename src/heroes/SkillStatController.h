#pragma once
// A hero's stats: every other component reads a stat only through GetStatValue (0 for a stat the
// hero lacks) and hears changes through OnStatChanged. The table grows with the hero's upgrade level
// when the match starts and with each in-match level-up; a level-up offers two skills: the local
// player picks one in the skill popup (offers queue one after the other), a bot takes the first at
// once.
#include <cstdint>
#include <vector>

#include "common/CharacterSkillStatsData.h"
#include "common/Enums.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkLinkedList.h"

class Player;

// One networked stat: the value in thousandths.
struct PlayerStatDataStruct {
  int32_t Stat = 0;
  int32_t Value = 0;
  bool operator==(const PlayerStatDataStruct&) const = default;
  template <class H>
  void HashState(H& hash) const {
    hash.Add(Stat).Add(Value);
  }
};

class SkillStatController : public net::NetworkBehaviour {
 public:
  // After a stat changed: None after the table was made, BasicStats after the upgrade-level growth.
  engine::Event<Enums::StatTypes> OnStatChanged;
  engine::Event<> OnLevelUp;
  engine::Event<> OnStatSelected;
  engine::Event<> OnReset;
  // The local hero's offer is ready for the skill popup, which reports the pick with SelectSkill.
  static inline engine::Event<SkillStatController*> OnSkillOfferOpened;

  float GetStatValue(Enums::StatTypes type) const;
  // How often the stat was picked in this match.
  int GetStatLevel(Enums::StatTypes type) const;

  void Initialize(Player* player);
  // The hero's stat sheet by itself (tests and tools; Initialize takes it from the catalogue).
  void InitializeWith(Player* player, const CharacterSkillStatsData& sheet);
  void RPC_InitializePlayerStats();
  void RPC_SetCalculatedStat(Enums::StatTypes statType, float calculatedValue);
  // Health x 1.1 and Damage + 1 per upgrade level (clamped to the hero level-up table).
  void ApplyUpgradeLevelGrowth(int heroLevel);

  void LevelUp();
  void AILevelUp();
  void SelectSkill(int selectedIndex);
  void RemoveSkillFromObtainables(Enums::StatTypes stat);
  void ResetLevel() { ResetStatData(); }
  void ResetStatData();

  const std::vector<Enums::StatTypes>& OtainableSkills() const { return _obtainableSkills; }
  const std::vector<Enums::StatTypes>& SelectableSkillTypes() const { return _selectableSkillTypes; }
  const std::vector<Enums::StatTypes>& AcuiredStats() const { return _acuiredStats; }
  const net::NetworkLinkedList<PlayerStatDataStruct, 15>& PlayerStats() const { return _playerStats; }
  int GetGainSkillStatCount() const { return _gainSkillStatCount; }
  bool IsStatGainable(Enums::StatTypes stat) const;
  void SetDebugMaxCountForStats(int maxCount);
  // The upgrade level a hero's growth is clamped to: the size of the remote level-up table.
  static int MaxUpgradeLevel();

  void Spawned() override;
  void Despawned(net::NetworkRunner* runner, bool hasState) override;
  void ResetState() override;

 private:
  void GameStarted();
  void GrowForLevelUp();
  void BuildOffer();
  engine::Routine RandomSkill();
  bool IsStatLimitReached(Enums::StatTypes stat);
  void ApplyPick(Enums::StatTypes offered);
  const Stat* BaseEntry(Enums::StatTypes type) const;

  net::NetworkLinkedList<PlayerStatDataStruct, 15> _playerStats{this};
  Player* _relatedPlayer = nullptr;
  CharacterSkillStatsData _skillStatsData;
  std::vector<Enums::StatTypes> _obtainableSkills;
  std::vector<Enums::StatTypes> _acuiredStats;
  std::vector<Enums::StatTypes> _selectableSkillTypes;
  int _gainSkillStatCount = 0;
  bool _grown = false;
  engine::Subscriptions _subscriptions;
};

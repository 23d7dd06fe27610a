/*
 * Fills a hero's stat table from its sheet, grows it and applies skill picks. Initialize must come
 * before the game-start event, because the upgrade growth reads the values it put in the table.
 * LevelUp queues an offer for the popup, while AILevelUp builds and picks in one call; both end in
 * SelectSkill, which hands the chosen stat to ApplyPick. After the table is filled, growth, picks
 * and resets write to it through RPC_SetCalculatedStat, which raises OnStatChanged.
 */
#include "heroes/SkillStatController.h"

#include <algorithm>

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "common/MatchEvents.h"
#include "common/Utilities.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/net/Rpc.h"
#include "services/RemoteConfigDataManager.h"

using Stats = Enums::StatTypes;

namespace {
int32_t StatKey(Stats s) { return static_cast<int32_t>(s); }
}  // namespace

float SkillStatController::GetStatValue(Stats type) const {
  // The networked table is read only once the object is spawned; until then each stat reads 0, as
  // a missing one does.
  if (!IsSpawned()) return 0.0f;
  for (const PlayerStatDataStruct& entry : _playerStats)
    if (entry.Stat == StatKey(type)) return engine::FromThousandths(entry.Value);
  return 0.0f;
}

// The list keeps one entry per pick, duplicates included, so the count of equal entries is the
// level.
int SkillStatController::GetStatLevel(Stats type) const {
  return static_cast<int>(std::count(_acuiredStats.begin(), _acuiredStats.end(), type));
}

bool SkillStatController::IsStatGainable(Stats stat) const {
  return std::find(_obtainableSkills.begin(), _obtainableSkills.end(), stat) != _obtainableSkills.end();
}

const Stat* SkillStatController::BaseEntry(Stats type) const { return _skillStatsData.FindStat(type); }

void SkillStatController::Spawned() {
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

// Without this, a despawned hero would still grow its stats at the next game start.
void SkillStatController::Despawned(net::NetworkRunner*, bool) { _subscriptions.Clear(); }

// Clears the local state only. The networked table keeps its entries until
// RPC_InitializePlayerStats clears and refills it.
void SkillStatController::ResetState() {
  _relatedPlayer = nullptr;
  _skillStatsData = CharacterSkillStatsData{};
  _obtainableSkills.clear();
  _acuiredStats.clear();
  _selectableSkillTypes.clear();
  _gainSkillStatCount = 0;
  _grown = false;
}

void SkillStatController::Initialize(Player* player) {
  GameDataManager* data = GameDataManager::Instance();
  const CharacterSkillStatsData* sheet =
      data && player ? data->GetCharacterSkillStatsData(player->CharacterType()) : nullptr;
  if (!sheet) {
    // The catalogue logged the miss; the hero plays with no stats (it reads 0 everywhere).
    InitializeWith(player, CharacterSkillStatsData{});
    return;
  }
  InitializeWith(player, *sheet);
}

void SkillStatController::InitializeWith(Player* player, const CharacterSkillStatsData& sheet) {
  _relatedPlayer = player;
  _skillStatsData = sheet;  // a private copy: picks change the lists, never the shared design data
  _obtainableSkills = GameContext::CurrentGameMode() == Enums::GameMode::Coop ? _skillStatsData.ObtainableSkillsCoop
                                                                              : _skillStatsData.ObtainableSkills;
  RPC_InitializePlayerStats();
}

// The body runs only where NET_RPC answers false; otherwise the call returns here. The old entries
// are cleared first, so a second initialisation does not append duplicates.
void SkillStatController::RPC_InitializePlayerStats() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::StateAuthority, RPC_InitializePlayerStats)) return;
  _playerStats.Clear();
  for (const Stat& entry : _skillStatsData.Stats) {
    const Stat* first = BaseEntry(entry.StatTypes);
    _playerStats.Add({StatKey(entry.StatTypes), engine::ToThousandths(first->BaseValue)});
  }
  OnStatChanged.Raise(Stats::None);
}

void SkillStatController::RPC_SetCalculatedStat(Stats statType, float calculatedValue) {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::StateAuthority, RPC_SetCalculatedStat, statType, calculatedValue))
    return;
  // Only existing entries are overwritten. A stat that is not in the table is not added, so it
  // goes on reading 0, although OnStatChanged is still raised for it.
  for (int i = 0; i < _playerStats.Count(); ++i)
    if (_playerStats[i].Stat == StatKey(statType))
      _playerStats.Set(i, {StatKey(statType), engine::ToThousandths(calculatedValue)});
  OnStatChanged.Raise(statType);
}

int SkillStatController::MaxUpgradeLevel() {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // Without the remote config the maximum is 0, which clamps every hero to no upgrade growth.
  return remote ? static_cast<int>(remote->LevelUpRequirementData.LevelUpRequirementDatas.size()) : 0;
}

void SkillStatController::GameStarted() {
  // The growth builds on the current values, so a second game-start event would compound it.
  if (_grown) return;
  PlayerNetworkObject* participant = _relatedPlayer ? _relatedPlayer->PlayerNetworkObjectData() : nullptr;
  ApplyUpgradeLevelGrowth(participant ? participant->HeroLevel() : 0);
}

void SkillStatController::ApplyUpgradeLevelGrowth(int heroLevel) {
  _grown = true;
  // A stored level comes from the device: a negative or huge one must not loop for ever.
  const int maxLevel = MaxUpgradeLevel();
  int level = std::max(0, heroLevel);
  if (level > maxLevel) {
    engine::Debug::LogWarning("Hero upgrade level {0} is beyond the level-up table ({1} levels); using {1}", heroLevel,
                              maxLevel);
    level = maxLevel;
  }
  // The loop works on local floats and writes once, so rounding to thousandths does not add up per
  // level. Health 100 and Damage 10 at level 3 become 110, 121, 133.1 and 11, 12, 13; the table
  // then holds 133100 and 13000.
  float health = GetStatValue(Stats::Health);
  float damage = GetStatValue(Stats::Damage);
  for (int i = 0; i < level; ++i) {
    health = health * 1.1f;
    damage = damage + 1.0f;
  }
  RPC_SetCalculatedStat(Stats::Health, health);
  RPC_SetCalculatedStat(Stats::Damage, damage);
  OnStatChanged.Raise(Stats::BasicStats);
}

// In-match growth multiplies both stats, unlike the upgrade growth, which adds 1 to Damage: Damage
// 20 becomes 22 here.
void SkillStatController::GrowForLevelUp() {
  RPC_SetCalculatedStat(Stats::Health, GetStatValue(Stats::Health) * 1.1f);
  RPC_SetCalculatedStat(Stats::Damage, GetStatValue(Stats::Damage) * 1.1f);
}

void SkillStatController::LevelUp() {
  OnLevelUp.Raise();
  GrowForLevelUp();
  // The count includes the offer now open, so only the first level-up starts one. With two
  // level-ups in a row the count is 2 with one offer open; the first pick lowers it to 1 and
  // SelectSkill opens the second.
  if (_gainSkillStatCount == 0) StartCoroutine(RandomSkill());
  _gainSkillStatCount += 1;
}

void SkillStatController::AILevelUp() {
  GrowForLevelUp();
  // A bot picks at once, with the offer built and applied in one go: two level-ups in one frame
  // (a star and a kill in the same tick) each get their pick.
  _selectableSkillTypes.clear();
  BuildOffer();
  // AILevelUp does not raise the count, so a count of 0 stays 0 in SelectSkill and no queued offer
  // starts.
  SelectSkill(0);
}

// More than a test: a stat at its limit is also taken off the obtainable list. With MaxCount 3 the
// third pick removes it. A stat without a sheet entry has limit 0 and is removed at the first
// check.
bool SkillStatController::IsStatLimitReached(Stats stat) {
  const int count = GetStatLevel(stat);
  const Stat* base = BaseEntry(stat);
  const int limit = base ? base->MaxCount : 0;
  if (count < limit) return false;
  RemoveSkillFromObtainables(stat);
  return true;
}

void SkillStatController::RemoveSkillFromObtainables(Stats stat) {
  auto it = std::find(_obtainableSkills.begin(), _obtainableSkills.end(), stat);
  if (it != _obtainableSkills.end()) _obtainableSkills.erase(it);
}

void SkillStatController::BuildOffer() {
  auto inOffer = [this](Stats s) {
    return std::find(_selectableSkillTypes.begin(), _selectableSkillTypes.end(), s) != _selectableSkillTypes.end();
  };
  // The first two branches offer a fixed pair and skip both the obtainable list and the pick
  // limits.
  if (GameContext::CurrentGameMode() == Enums::GameMode::AdvancedTry) {
    _selectableSkillTypes.push_back(Stats::MoveSpeed);
    _selectableSkillTypes.push_back(Stats::AttackSpeed);
  } else if (!HeroMatchContext::IsGamePlayCompleted()) {
    _selectableSkillTypes.push_back(Stats::Damage);
    _selectableSkillTypes.push_back(Stats::AttackSpeed);
  } else {
    // Each pass adds at most one skill, searching from the back of the list, and then shuffles so
    // the next pass meets another order. The shuffled order stays for later offers.
    for (int pass = 0; pass < GromvarConstants::AppConstants::SelectableSkillCountInGame; ++pass) {
      if (_obtainableSkills.size() < 2) break;
      for (int i = static_cast<int>(_obtainableSkills.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(_obtainableSkills.size())) continue;  // the limit test removed entries
        const Stats candidate = _obtainableSkills[i];
        // The offer is checked first because the limit test can erase the candidate from the list
        // being walked.
        if (inOffer(candidate) || IsStatLimitReached(candidate)) continue;
        _selectableSkillTypes.push_back(candidate);
        break;
      }
      Utilities::ShuffleListPieces(_obtainableSkills);
    }
  }
  while (_selectableSkillTypes.size() < 2) _selectableSkillTypes.push_back(Stats::Health);
}

engine::Routine SkillStatController::RandomSkill() {
  // The pair is settled before the wait, so listeners find it complete when the event comes at the
  // end of the frame.
  BuildOffer();
  co_await engine::EndOfFrame();
  OnSkillOfferOpened.Raise(this);
}

void SkillStatController::SelectSkill(int selectedIndex) {
  // A pick with no open offer (a stray call) must not push the count below zero and stall the queue.
  _gainSkillStatCount = std::max(0, _gainSkillStatCount - 1);
  if (selectedIndex >= 0 && selectedIndex < static_cast<int>(_selectableSkillTypes.size())) {
    ApplyPick(_selectableSkillTypes[selectedIndex]);
  } else {
    engine::Debug::Log("There is something wrong. selected index should not be out of index");
  }
  // BuildOffer appends, so the old pair must go before the next offer is built; otherwise indexes
  // 0 and 1 would still name the old skills.
  _selectableSkillTypes.clear();
  // Queued level-ups open their offer next, also after a pick that was dropped.
  if (_gainSkillStatCount > 0) StartCoroutine(RandomSkill());
  OnStatSelected.Raise();
}

void SkillStatController::ApplyPick(Stats offered) {
  GameDataManager* data = GameDataManager::Instance();
  const SkillData* skill = data ? data->GetSkillData(offered) : nullptr;
  if (!skill) return;  // the catalogue logged the miss
  // Recorded before the limit check, so that the count includes this pick. The check's answer is
  // ignored; it is called to drop a stat that has just reached its limit.
  _acuiredStats.push_back(skill->StatType);
  IsStatLimitReached(skill->StatType);
  // A skill with passive stats changes just those listed and returns, so the offered stat's own
  // boost is not applied. Here a flat boost wins over a percentage; further down the percentage
  // wins.
  if (!skill->PassiveStats.empty()) {
    for (const Stat& passive : skill->PassiveStats) {
      const float current = GetStatValue(passive.StatTypes);
      if (passive.BoostValue != 0)
        RPC_SetCalculatedStat(passive.StatTypes, current + passive.BoostValue);
      else if (passive.BoostPercent != 0)
        RPC_SetCalculatedStat(passive.StatTypes, current + current * passive.BoostPercent);
    }
    return;
  }
  const float current = GetStatValue(offered);
  const Stat* base = BaseEntry(offered);
  if (base && base->BoostPercent != 0) {
    // The percentage is a fraction of the current value, so repeated picks compound: 200 with 0.25
    // becomes 250, then 312.5.
    RPC_SetCalculatedStat(offered, current + current * base->BoostPercent);
  } else if (base && base->BoostValue != 0) {
    RPC_SetCalculatedStat(offered, current + base->BoostValue);
  } else {
    // A sheet entry without a boost would zero the stat (a range of 0 ends the hero's attacks).
    engine::Debug::LogError("Content fault: the pick of {0} has no boost in the hero's stat sheet; the stat stays {1}",
                            engine::EnumToString(offered), current);
  }
}

// Returns the values to the sheet's base, dropping upgrade growth and match gains alike. The
// recorded picks and the obtainable list stay as they are.
void SkillStatController::ResetStatData() {
  OnReset.Raise();
  for (const Stat& entry : _skillStatsData.Stats)
    RPC_SetCalculatedStat(entry.StatTypes, BaseEntry(entry.StatTypes)->BaseValue);
}

// Edits this hero's private sheet only. The table takes the new base values when it is next filled
// or reset from the sheet.
void SkillStatController::SetDebugMaxCountForStats(int) {
  for (Stat& entry : _skillStatsData.Stats) {
    if (entry.StatTypes == Stats::Range) entry.BaseValue = 10;
    if (entry.StatTypes == Stats::Damage) entry.BaseValue = 2;
    if (entry.StatTypes == Stats::Push) entry.BaseValue = 0;
  }
}

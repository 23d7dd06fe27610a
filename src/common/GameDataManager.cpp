/*
 * Answers design-data lookups by scanning the vectors of one ContentPack held in _pack. SetContent
 * moves a pack in and relinks its wave entries to the enemy records; after that the getters hand
 * out pointers into those vectors. The pack's own Find functions return null silently, while the
 * manager's getters log a miss first. Pointers obtained earlier must not be kept across SetContent
 * or RefreshDataList, since both replace or move the records.
 */
#include "common/GameDataManager.h"

#include <algorithm>

#include "common/AppConstants.h"
#include "common/GameContext.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"

namespace {

// Lets a lookup log and return a typed null in one statement. T carries the const of the caller's
// record; GetModeData uses T = void because it needs only the log and returns an empty optional
// instead.
template <class T>
T* MissLog(const char* message) {
  engine::Debug::LogWarning("{0}{1}", GromvarConstants::AppConstants::DebugWarning, message);
  return nullptr;
}

std::string StarTypeName(const TemplateData& t) { return t.GetString("StarType"); }

}  // namespace

// Links are raw pointers into this pack's EnemiesData, so this must run again after anything that
// moves, adds or removes enemy records. An entry with no Enemy set, or with a species the pack
// lacks, ends up with a null EnemyData and no log.
void ContentPack::ResolveReferences() {
  for (auto& waves : WavesDatas)
    for (auto& wave : waves.SpawnAreaWavesData)
      for (auto& entry : wave.WaveEnemies) entry.EnemyData = entry.Enemy ? FindEnemy(*entry.Enemy) : nullptr;
}

const TemplateData* ContentPack::FindTemplate(const std::string& name) const {
  for (const auto& t : Templates)
    if (t.Name == name) return &t;
  return nullptr;
}

const WavesData* ContentPack::FindWavesData(const std::string& waveName) const {
  for (const auto& w : WavesDatas)
    if (w.WaveName == waveName) return &w;
  return nullptr;
}

const SingleEnemyData* ContentPack::FindEnemy(Enums::EnemyName type) const {
  for (const auto& e : EnemiesData)
    if (e.EnemyType == type) return &e;
  return nullptr;
}

void GameDataManager::Awake() { ClaimInstance(this, true); }
void GameDataManager::OnDestroy() { ReleaseInstance(this); }

void GameDataManager::SetContent(ContentPack pack) {
  _pack = std::move(pack);
  // Must follow the move: the links have to point at the records now owned by _pack, not at those
  // of a pack the argument was copied from.
  _pack.ResolveReferences();
}

const CharacterData* GameDataManager::GetCharacterData(Enums::CharacterType type) const {
  for (const auto& c : _pack.CharacterDatas)
    if (c.CharacterType == type) return &c;
  return MissLog<const ::CharacterData>("Character Prefab not found");
}

const CharacterData* GameDataManager::GetCharacterDataWithID(int id) const {
  // Compared as text: an id stored with leading zeros or spaces is never found.
  const std::string text = std::to_string(id);
  for (const auto& c : _pack.CharacterDatas)
    if (c.CharacterID == text) return &c;
  return MissLog<const ::CharacterData>("Character Prefab not found");
}

// The result points inside the matching CharacterData record, so it lives exactly as long as that
// record.
const CharacterSkillStatsData* GameDataManager::GetCharacterSkillStatsData(Enums::CharacterType type) const {
  for (const auto& c : _pack.CharacterDatas)
    if (c.CharacterType == type) return &c.CharacterSkillStatsData;
  return MissLog<const CharacterSkillStatsData>("CharacterType not found");
}

const SingleEnemyData* GameDataManager::GetEnemyData(Enums::EnemyName type) const {
  for (const auto& e : _pack.EnemiesData)
    if (e.EnemyType == type) return &e;
  return MissLog<const SingleEnemyData>("Enemy Data not found");
}

// Same lookup as GetEnemyData, including its warning on a miss.
const SingleEnemyData* GameDataManager::GetEnemyDataWithQuestType(Enums::EnemyName type) const {
  return GetEnemyData(type);
}

const AIStyleData* GameDataManager::GetAIStyleData(AIPlayStyles style) const {
  for (const auto& s : _pack.AIStyleData)
    if (s.AIStyle == style) return &s;
  return MissLog<const ::AIStyleData>("AI Style Data not found");
}

const SkillData* GameDataManager::GetSkillData(Enums::StatTypes type) const {
  for (const auto& s : _pack.SkillDatas)
    if (s.StatType == type) return &s;
  return MissLog<const ::SkillData>("SkillTpye not found");
}

// Matches by text: the enum value's string must equal the template's StarType exactly. Names in
// XPStars that have no template are skipped, so one bad entry does not hide later ones.
const TemplateData* GameDataManager::GetXpStar(Enums::XPStarTypes type) const {
  const std::string name = engine::EnumToString(type);
  for (const auto& templateName : _pack.XPStars) {
    const TemplateData* t = _pack.FindTemplate(templateName);
    if (t && StarTypeName(*t) == name) return t;
  }
  return MissLog<const TemplateData>("Star type not found");
}

const SeasonData* GameDataManager::GetCurrentSeason() const {
  // With no season reader installed this is 0, so only a season stored with id 0 would match.
  const int active = GameContext::ActiveSeasonId();
  for (const auto& s : _pack.SeasonsData)
    if (s.SeasonId == active) return &s;
  return MissLog<const ::SeasonData>("Sesaon not found");
}

std::optional<std::string> GameDataManager::GetModeData(Enums::GameMode mode) const {
  for (const auto& m : _pack.GameModeDatas)
    if (m.GameMode == mode) return m.ModeSprite;
  MissLog<void>("GameMode not found");
  return std::nullopt;
}

void GameDataManager::RefreshDataList() {
  std::stable_sort(_pack.SkillDatas.begin(), _pack.SkillDatas.end(),
                   [](const ::SkillData& a, const ::SkillData& b) { return a.StatType < b.StatType; });
  // Ids are stored as text, so they are parsed to sort by value: "9" comes before "10", which a
  // text comparison would reverse. Text that does not parse counts as 0 and keeps its relative
  // order among other zeros.
  auto idOf = [](const ::CharacterData& c) {
    int id = 0;
    return engine::TryParseInt(c.CharacterID, id) ? id : 0;
  };
  std::stable_sort(_pack.CharacterDatas.begin(), _pack.CharacterDatas.end(),
                   [&](const ::CharacterData& a, const ::CharacterData& b) { return idOf(a) < idOf(b); });
  std::stable_sort(_pack.EnemiesData.begin(), _pack.EnemiesData.end(),
                   [](const SingleEnemyData& a, const SingleEnemyData& b) { return a.EnemyType < b.EnemyType; });
  // Sorting moved the enemy records while wave entries kept the old addresses; without this, an
  // entry could point at whichever species now sits in that slot.
  _pack.ResolveReferences();
}

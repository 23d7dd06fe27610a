/*
 * Checks a fully read content pack for duplicate ids, dangling references and values out of range.
 * Validate builds a Checker, whose constructor indexes the templates by name; Run then goes
 * through the sections, each of which appends to one shared error list and lets the next go on.
 * The tables at the top hold what the code expects of templates: known kinds, fields that name
 * other templates, and what each attack controller needs. RequiredStats follows the same reference
 * fields from a hero to what it spawns, so the stat sheet check and the template check rest on the
 * same tables.
 */
#include "common/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "common/AppConstants.h"
#include "common/ContentFiles.h"
#include "common/QuestsConstants.h"

namespace {

using engine::Json;
using StatT = Enums::StatTypes;
using GromvarConstants::AppConstants;

// Room for float rounding when shares are added up: ten shares of 0.1f can sum to slightly more
// than 1 and still pass, while a total of 1.001 is reported.
constexpr float kShareTolerance = 1e-4f;

// Template fields whose text names another template.
const std::set<std::string>& TemplateReferenceFields() {
  // Used twice: Templates() checks the names in these fields, and RequiredStats follows them. A
  // new reference field has to be added here, or its name goes unchecked and the stats of what it
  // spawns are not demanded. Only direct members of Values are matched.
  static const std::set<std::string> fields = {"AttackMissile",      "SpecialAttackMissile",
                                               "FireEffect",         "MeleeWeapon",
                                               "_attackEffect",      "_attackExplosionEffect",
                                               "_CloudEffect",       "_hookShot",
                                               "_summonAttacker",    "_deadEffect",
                                               "_attackMissile",     "_attackMissileBasic",
                                               "_enemyHitEffect",    "_damageTakenText",
                                               "_damageTakenEffect", "levelUpEffect",
                                               "_starEffect",        "_kingPrefab",
                                               "_linkTemplate",      "_attackPoint",
                                               "_skullGroup",        "_skullMissile",
                                               "_boneTemplate",      "_healAreaPrefab",
                                               "_footstepEffect",    "playerPF",
                                               "_attackMarker"};
  return fields;
}
// Template fields whose text names a wave set.
const std::set<std::string>& WaveReferenceFields() {
  // Looked at only for fields that are not template references, and only for direct members of
  // Values.
  static const std::set<std::string> fields = {"_spawnAreaWaves"};
  return fields;
}
// Map fields whose text names a wave set (a spawn area's waves).
const std::set<std::string>& MapWaveReferenceFields() {
  // Matched at any depth of a map file, unlike the template fields, because MapWaveReferences
  // walks the whole tree.
  static const std::set<std::string> fields = {"Waves", "_spawnAreaWaves"};
  return fields;
}

const std::set<std::string>& KnownKinds() {
  // Compared as exact text. A template of a kind that is not listed here makes the pack fail, so a
  // new kind needs an entry.
  static const std::set<std::string> kinds = {
      // heroes and what they spawn
      "Hero", "FireBall", "RichocetArrow", "SniperArrow", "PoisonArrow", "Axe", "MeleeAttackWeapon", "HookShot",
      "CaptainHookSpecialShot", "HatShot", "ChakramWeapon", "CavemanWeapon", "CavemanBone", "BlackWidowWeaponArea",
      "ShamanPoisonArea", "PoisonAreaController", "SkullMasterMissileGroup", "SkullMasterMissile",
      "NecromancerSummonController", "BasicTurret", "BasicTurretMissile",
      // enemies and what they spawn
      "Enemy", "BigCactusMissile", "HungryPlantMissile", "WormQueenMissile", "LifeLeechMissile",
      // pickups, effects, texts
      "XPStar", "CollectableBooster", "HealArea", "Effect", "Text",
      // match objects
      "PlayerNetworkObject", "CoopGameManager", "SurviveGameManager", "MatchScene", "UI"};
  return kinds;
}

// What an attack controller or a hook asks of its hero: template fields that must not be empty,
// and stats that must be on the sheet with a base value above 0.
struct ControllerRule {
  std::vector<std::string> RequiredRefs;
  std::set<StatT> RequiredStats;
};
const std::map<std::string, ControllerRule>& Controllers() {
  // An entry with two empty sets still matters: it makes the controller name known.
  // CaptainHookAttackController, for example, needs three templates and no extra stat, while
  // SkullMasterAttackController needs one template and two stats.
  static const std::map<std::string, ControllerRule> rules = {
      {"DefaultRangeAttackContoller", {{"AttackMissile"}, {}}},
      {"GorgonAttackController", {{"MeleeWeapon"}, {}}},
      {"DragonKnightAttackController", {{"_attackEffect"}, {}}},
      {"YagamiAttackController", {{}, {}}},
      {"BarbarianAttackController", {{"_attackEffect"}, {}}},
      {"BlackWidowAttackController", {{"AttackMissile"}, {}}},
      {"ShamanAttackController", {{"AttackMissile"}, {}}},
      {"SkullMasterAttackController", {{"_skullGroup"}, {StatT::MoreSkulls, StatT::MoreSkullLayers}}},
      {"BlitzAttackController", {{}, {}}},
      {"CaptainHookAttackController", {{"AttackMissile", "SpecialAttackMissile", "FireEffect"}, {}}},
      {"CavemanAttackController", {{"MeleeWeapon"}, {}}},
      {"GentlemanAttackController", {{"AttackMissile"}, {}}},
      {"LifeStealerAttackController", {{}, {}}},
      {"MigmarAttackController", {{}, {}}},
      {"NoirsanAttackController", {{"AttackMissile"}, {}}},
  };
  return rules;
}
const std::map<std::string, ControllerRule>& Hooks() {
  // Same rule form as the controllers, but a hero may go without a hook. NecroAttackEnded needs
  // _summonAttacker, whose kind is fixed in ReferenceKinds.
  static const std::map<std::string, ControllerRule> rules = {
      {"BarbarianAttackEnded", {{}, {}}},
      {"NecroAttackEnded", {{"_summonAttacker"}, {}}},
  };
  return rules;
}
// Stats a spawned template reads that must be above 0 (size, reach or life of the object).
const std::map<std::string, std::set<StatT>>& KindStats() {
  // Applies to templates reached from a hero through reference fields. A hero whose _CloudEffect
  // names a PoisonAreaController therefore needs BigToxicCloud and DiseaseCloud on its own sheet.
  static const std::map<std::string, std::set<StatT>> stats = {
      {"PoisonAreaController", {StatT::BigToxicCloud, StatT::DiseaseCloud}},
      {"BlackWidowWeaponArea", {StatT::ImprovedWeb}},
      {"ShamanPoisonArea", {StatT::ToxicPlague}},
  };
  return stats;
}
// Kinds a reference field must point at, where it matters.
const std::map<std::string, std::set<std::string>>& ReferenceKinds() {
  // A reference field without an entry here accepts a template of any kind. The name must exist in
  // either case.
  static const std::map<std::string, std::set<std::string>> kinds = {
      {"_summonAttacker", {"NecromancerSummonController"}},
      {"_skullGroup", {"SkullMasterMissileGroup"}},
      {"_skullMissile", {"SkullMasterMissile"}},
      {"_CloudEffect", {"PoisonAreaController"}},
      {"_damageTakenText", {"Text"}},
      {"_kingPrefab", {"Enemy"}},
  };
  return kinds;
}

std::string Name(StatT s) { return engine::EnumToString(s); }
template <class E>
std::string Name(E e) {
  return engine::EnumToString(e);
}
// Builds the index part of error paths: "SkillDatas" and 2 give "SkillDatas[2]".
std::string Idx(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }
// Stream output drops trailing zeros, so a total of 1.25 reads "1.25" in a message and not
// "1.250000".
std::string Num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Made for a single run over one pack. It keeps a reference to the pack, which must outlive it,
// and its check methods do nothing but add errors.
class Checker {
 public:
  Checker(const ContentPack& pack, const std::filesystem::path& root, const ContentLoadOptions& options)
      : _pack(pack), _root(root), _options(options) {
    // emplace keeps the first of several templates with the same name, so references resolve to
    // that one; Templates() reports the later ones as duplicates.
    for (size_t i = 0; i < pack.Templates.size(); ++i) _templates.emplace(pack.Templates[i].Name, i);
  }

  ContentErrors Run() {
    Templates();
    Characters();
    Skills();
    Enemies();
    AIStyles();
    Modes();
    Seasons();
    Pickups();
    Waves();
    Coop();
    Pools();
    VFX();
    Quests();
    EndGame();
    Shop();
    // Moves the list out of the member, so a Checker is good for one Run only.
    return std::move(_errors);
  }

 private:
  void Error(const char* file, const std::string& field, const std::string& message) {
    _errors.push_back({file, field, message});
  }
  void Error(const std::string& file, const std::string& field, const std::string& message) {
    _errors.push_back({file, field, message});
  }

  // Returns null for an unknown name. The pointer leads into the pack and stays valid as long as
  // the pack's template list is not changed.
  const TemplateData* FindTemplate(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &_pack.Templates[it->second];
  }
  // A reference to a template of one of the kinds (any kind when empty).
  void TemplateRef(const char* file, const std::string& field, const std::string& name,
                   const std::set<std::string>& kinds = {}, bool required = true) {
    // Optional means only that the field may be empty: a name that is given must exist and have a
    // fitting kind even when required is false.
    if (name.empty()) {
      if (required) Error(file, field, "names no template");
      return;
    }
    const TemplateData* t = FindTemplate(name);
    if (!t) {
      Error(file, field, "template \"" + name + "\" does not exist");
      return;
    }
    // Several allowed kinds are joined in the message, as in "is a UI, not a CoopGameManager or
    // SurviveGameManager".
    if (!kinds.empty() && !kinds.count(t->Kind)) {
      std::string list;
      for (const auto& k : kinds) list += (list.empty() ? "" : " or ") + k;
      Error(file, field, "template \"" + name + "\" is a " + t->Kind + ", not a " + list);
    }
  }
  bool HeroIdExists(int id) const {
    // Hero ids are stored as decimal text, so the number is converted once and compared as text: 7
    // matches "7" but not "07".
    const std::string text = std::to_string(id);
    for (const auto& c : _pack.CharacterDatas)
      if (c.CharacterID == text) return true;
    return false;
  }

  // Equal bounds and zero amounts pass. RewardID is checked for CharacterToken alone, where it
  // must be the id of a hero in the pack.
  void Reward(const char* file, const std::string& field, const SingleReward& r) {
    if (r.RewardType == Enums::RewardType::None) Error(file, field + ".RewardType", "must name a reward kind");
    if (r.MinAmount > r.MaxAmount) Error(file, field, "MinAmount is above MaxAmount");
    if (r.MinAmount < 0) Error(file, field + ".MinAmount", "must not be negative");
    if (r.RewardType == Enums::RewardType::CharacterToken && !HeroIdExists(r.RewardID))
      Error(file, field + ".RewardID", "hero id " + std::to_string(r.RewardID) + " does not exist");
  }
  void Bundle(const char* file, const std::string& field, const SingleRewardContent& b) {
    // Relies on the order of the enum: RegularBox and the values after it count as random boxes,
    // which may have an empty reward list. Inserting a new content type changes this test if it
    // lands on the wrong side of RegularBox.
    const bool randomBox = b.RewardContentType >= Enums::RewardContentType::RegularBox;
    if (b.Reward.empty() && !randomBox) Error(file, field + ".Reward", "a bundle needs at least one reward");
    for (size_t i = 0; i < b.Reward.size(); ++i) Reward(file, Idx(field + ".Reward", i), b.Reward[i]);
  }

  // ---- templates -------------------------------------------------------------------------------

  void Templates() {
    std::set<std::string> seen;
    for (size_t i = 0; i < _pack.Templates.size(); ++i) {
      const TemplateData& t = _pack.Templates[i];
      // The file list runs parallel to the templates. If it is shorter, the folder name stands in,
      // so the error still says where to look.
      const std::string& file = _pack.TemplateFiles.size() > i ? _pack.TemplateFiles[i] : ContentFiles::TemplatesDir;
      // Prefers the name to the index: the index counts through the merged list of files and would
      // not show the place within one file. Unnamed templates fall back to it.
      const std::string field = "Templates[" + (t.Name.empty() ? std::to_string(i) : t.Name) + "]";
      if (t.Name.empty())
        Error(file, field + ".Name", "is empty");
      else if (!seen.insert(t.Name).second)
        Error(file, field + ".Name", "duplicate id \"" + t.Name + "\"");
      if (!KnownKinds().count(t.Kind)) Error(file, field + ".Kind", "unknown kind \"" + t.Kind + "\"");
      if (!t.Values.is_object()) {
        Error(file, field + ".Values", "must be an object");
        // The checks below look for members of Values, so the kind rules are skipped as well.
        continue;
      }
      for (auto it = t.Values.begin(); it != t.Values.end(); ++it) {
        const std::string vfield = field + ".Values." + it.key();
        if (TemplateReferenceFields().count(it.key())) {
          if (!it->is_string()) {
            Error(file, vfield, "must name a template");
            continue;
          }
          // The final false lets an empty reference pass here. Which fields a template must fill
          // depends on its controller, hook or attack, and the kind checks further down demand
          // those.
          auto kinds = ReferenceKinds().find(it.key());
          TemplateRef(file.c_str(), vfield, it->get<std::string>(),
                      kinds == ReferenceKinds().end() ? std::set<std::string>{} : kinds->second, false);
        } else if (WaveReferenceFields().count(it.key())) {
          // A value that is not a text is reported too, and dump() shows it in the message as it
          // stands in the file.
          if (!it->is_string() || !_pack.FindWavesData(it->get<std::string>()))
            Error(file, vfield,
                  "wave set \"" + (it->is_string() ? it->get<std::string>() : it->dump()) + "\" does not exist");
        }
      }
      // Rules that go with a kind. Templates of other kinds have passed the common checks and need
      // nothing more here.
      if (t.Kind == "Hero")
        HeroTemplate(file, field, t);
      else if (t.Kind == "Enemy")
        EnemyTemplate(file, field, t);
      else if (t.Kind == "XPStar")
        PickupTemplate(file, field, t);
    }
  }

  void HeroTemplate(const std::string& file, const std::string& field, const TemplateData& t) {
    const std::string type = t.GetString("CharacterType");
    // The empty text is refused on its own, whatever the enum lookup makes of it.
    if (!engine::EnumFromString<Enums::CharacterType>(type) || type.empty())
      Error(file, field + ".Values.CharacterType", "must name a hero kind");
    const std::string controller = t.GetString("AttackController");
    auto rule = Controllers().find(controller);
    // A hero must name a controller from the table: a missing or empty name ends up here as
    // unknown.
    if (rule == Controllers().end()) {
      Error(file, field + ".Values.AttackController", "unknown attack controller \"" + controller + "\"");
    } else {
      // Only asks that the field is filled. Whether the named template exists and has the right
      // kind was already checked in the common loop over Values.
      for (const auto& ref : rule->second.RequiredRefs)
        if (t.GetString(ref).empty()) Error(file, field + ".Values." + ref, controller + " needs this template");
    }
    const std::string hook = t.GetString("AttackEndedHook");
    // No hook is fine; a name that is given must be in the table and brings its own required
    // templates.
    if (!hook.empty()) {
      auto h = Hooks().find(hook);
      if (h == Hooks().end())
        Error(file, field + ".Values.AttackEndedHook", "unknown hook \"" + hook + "\"");
      else
        for (const auto& ref : h->second.RequiredRefs)
          if (t.GetString(ref).empty()) Error(file, field + ".Values." + ref, hook + " needs this template");
    }
  }

  void EnemyTemplate(const std::string& file, const std::string& field, const TemplateData& t) {
    static const std::set<std::string> machines = {"EnemyAIStateMachine", "BossAIStateMachine"};
    // The empty entry allows an enemy without an attack.
    static const std::set<std::string> attacks = {"",
                                                  "EnemyDefaultAreaAttack",
                                                  "EnemyDefaultBulletProjectile",
                                                  "EnemyDefaultMeleeAttack",
                                                  "EnemyDefaultSlingshotAttack",
                                                  "WormQueenEnemyAttack"};
    if (!machines.count(t.GetString("StateMachine")))
      Error(file, field + ".Values.StateMachine", "must be EnemyAIStateMachine or BossAIStateMachine");
    const std::string attack = t.GetString("Attack");
    if (!attacks.count(attack)) Error(file, field + ".Values.Attack", "unknown enemy attack \"" + attack + "\"");
    // Of the named attacks only EnemyDefaultMeleeAttack works without a missile template.
    const bool needsMissile = attack == "EnemyDefaultAreaAttack" || attack == "EnemyDefaultBulletProjectile" ||
                              attack == "EnemyDefaultSlingshotAttack" || attack == "WormQueenEnemyAttack";
    if (needsMissile && t.GetString("_attackMissile").empty())
      Error(file, field + ".Values._attackMissile", attack + " needs this template");
    // The worm queen needs two templates, _attackMissile from the check above and
    // _attackMissileBasic as well; each missing one gives its own error.
    if (attack == "WormQueenEnemyAttack" && t.GetString("_attackMissileBasic").empty())
      Error(file, field + ".Values._attackMissileBasic", attack + " needs this template");
  }

  void PickupTemplate(const std::string& file, const std::string& field, const TemplateData& t) {
    const std::string reward = t.GetString("RewardType");
    auto parsed = engine::EnumFromString<Enums::EnemyRewardTypes>(reward);
    // None is a valid enum name but gives nothing to collect, so it is refused together with
    // unknown and empty names.
    if (!parsed || *parsed == Enums::EnemyRewardTypes::None || reward.empty())
      Error(file, field + ".Values.RewardType", "must be XP, Coin or USD");
    if (!engine::EnumFromString<Enums::XPStarTypes>(t.GetString("StarType")))
      Error(file, field + ".Values.StarType", "must name a star type");
    if (t.GetInt("XpAmount", 0) < 0) Error(file, field + ".Values.XpAmount", "must not be negative");
    if (t.GetFloat("USDAmount", 0) < 0) Error(file, field + ".Values.USDAmount", "must not be negative");
  }

  // ---- heroes ------------------------------------------------------------------------------------

  void Characters() {
    const char* file = ContentFiles::Characters;
    std::set<std::string> ids;
    std::set<Enums::CharacterType> types;
    // Starts at 0, so a hero with MinRequiredSeason 0 passes whatever the seasons are. If the
    // highest season id is 5, values from 0 to 5 are accepted.
    int maxSeason = 0;
    for (const auto& s : _pack.SeasonsData) maxSeason = std::max(maxSeason, s.SeasonId);
    for (size_t i = 0; i < _pack.CharacterDatas.size(); ++i) {
      const CharacterData& c = _pack.CharacterDatas[i];
      const std::string field = Idx("CharacterDatas", i);
      if (!ids.insert(c.CharacterID).second)
        Error(file, field + ".CharacterID", "duplicate id \"" + c.CharacterID + "\"");
      if (!types.insert(c.CharacterType).second)
        Error(file, field + ".CharacterType", "duplicate hero kind " + Name(c.CharacterType));
      // Together with the order check below this ties three things to one number: entry 7 must
      // have the id "7" and the hero kind whose enum value is 7.
      const std::string expected = std::to_string(static_cast<int>(c.CharacterType));
      if (c.CharacterID != expected)
        Error(file, field + ".CharacterID", "must be \"" + expected + "\", the id of " + Name(c.CharacterType));
      // Menus expect entry k to hold id k.
      if (c.CharacterID != std::to_string(i))
        Error(file, field + ".CharacterID",
              "heroes must be listed in id order (expected \"" + std::to_string(i) + "\")");
      if (c.CharacterName.empty()) Error(file, field + ".CharacterName", "is empty");
      if (c.MinRequiredSeason < 0 || c.MinRequiredSeason > maxSeason)
        Error(file, field + ".MinRequiredSeason", "season " + std::to_string(c.MinRequiredSeason) + " does not exist");
      // Fetched apart from TemplateRef, which reports a missing template or a wrong kind but
      // returns nothing. The comparison of hero kinds below runs only for a real Hero template, so
      // one mistake does not give two errors.
      const TemplateData* hero = FindTemplate(c.CharacterPrefab);
      TemplateRef(file, field + ".CharacterPrefab", c.CharacterPrefab, {"Hero"});
      if (hero && hero->Kind == "Hero" && hero->GetString("CharacterType") != Name(c.CharacterType))
        Error(file, field + ".CharacterPrefab",
              "template \"" + c.CharacterPrefab + "\" is the hero " + hero->GetString("CharacterType"));
      // Without a usable hero template null is passed, and the sheet is then checked against the
      // core stats alone.
      StatSheet(file, field, c, hero && hero->Kind == "Hero" ? hero : nullptr);
    }
    // Any negative count means the default of 17, so ids 0 to 16 are required; a count of 0
    // requires none. Small test packs can set a lower number.
    const int required = _options.RequiredHeroCount < 0 ? AppConstants::CharacterCount : _options.RequiredHeroCount;
    for (int id = 0; id < required; ++id)
      if (!ids.count(std::to_string(id)))
        Error(file, "CharacterDatas", "hero id " + std::to_string(id) + " is missing");
  }

  // Checks the sheet in two directions: the stats that the hero's attack reads must be there with
  // a usable base, and each skill that may be offered must have a record and an entry that a pick
  // can change.
  void StatSheet(const char* file, const std::string& field, const CharacterData& c, const TemplateData* hero) {
    const CharacterSkillStatsData& sheet = c.CharacterSkillStatsData;
    const std::string sf = field + ".CharacterSkillStatsData";
    if (sheet.CharacterType != c.CharacterType)
      Error(file, sf + ".CharacterType", "must be " + Name(c.CharacterType) + " like the hero");
    if (static_cast<int>(sheet.Stats.size()) > AppConstants::StatCount)
      Error(file, sf + ".Stats",
            "holds " + std::to_string(sheet.Stats.size()) + " stats; at most " +
                std::to_string(AppConstants::StatCount) + " fit");
    std::set<StatT> seen;
    for (size_t i = 0; i < sheet.Stats.size(); ++i) {
      const auto& s = sheet.Stats[i];
      // None and BasicStats do not name a single stat. They are reported as such and kept out of
      // the duplicate check.
      if (s.StatTypes == StatT::None || s.StatTypes == StatT::BasicStats)
        Error(file, Idx(sf + ".Stats", i) + ".StatTypes", "must name a stat");
      else if (!seen.insert(s.StatTypes).second)
        Error(file, Idx(sf + ".Stats", i) + ".StatTypes", "duplicate stat " + Name(s.StatTypes));
      if (s.MaxCount < 0) Error(file, Idx(sf + ".Stats", i) + ".MaxCount", "must not be negative");
    }
    // A copy, because the attack's own stats are merged into it. As a set it reports a stat needed
    // for two reasons just once.
    std::set<StatT> required = ContentValidator::CoreStats();
    if (hero) {
      auto attack = ContentValidator::RequiredStats(_pack, *hero);
      required.insert(attack.begin(), attack.end());
    }
    for (StatT s : required) {
      // FindStat returns the first entry of a stat, so a duplicate further down does not affect
      // this check.
      const ::Stat* entry = sheet.FindStat(s);
      if (!entry)
        Error(file, sf + ".Stats", "lacks stat " + Name(s) + " that its attack reads");
      else if (!(entry->BaseValue > 0))
        Error(file, sf + ".Stats", "stat " + Name(s) + " must be above 0");
    }
    // Merges the fixed offers with both skill lists. A skill in the normal and the co-op list is
    // checked once, and the fixed offers are checked even when neither list names them.
    std::set<StatT> offered = ContentValidator::FixedOffers();
    offered.insert(sheet.ObtainableSkills.begin(), sheet.ObtainableSkills.end());
    offered.insert(sheet.ObtainableSkillsCoop.begin(), sheet.ObtainableSkillsCoop.end());
    for (StatT s : offered) {
      const std::string what = "offered skill " + Name(s);
      const SkillData* skill = nullptr;
      for (const auto& k : _pack.SkillDatas)
        if (k.StatType == s) {
          skill = &k;
          break;
        }
      // Goes on without a record, so a missing sheet entry for the same skill is reported in the
      // same run. Errors here name ObtainableSkills even when the skill came from the co-op list
      // or the fixed offers.
      if (!skill) Error(file, sf + ".ObtainableSkills", what + " has no skill record");
      const ::Stat* entry = sheet.FindStat(s);
      if (!entry) {
        Error(file, sf + ".Stats", what + " has no base entry");
        continue;
      }
      if (entry->MaxCount <= 0) Error(file, sf + ".Stats", what + " needs a MaxCount above 0");
      // Skills with passive stats may leave their own stat unchanged, since their record lists
      // other stats. A missing record counts as not passive.
      const bool passive = skill && !skill->PassiveStats.empty();
      // A percentage boost needs a base to work on, and BoostValue counts only when BoostPercent
      // is 0. With BoostPercent 10 and BaseValue 0 a pick changes nothing and is reported; with
      // BoostPercent 0 and BoostValue 5 it passes.
      const bool changes = entry->BoostPercent != 0 ? entry->BaseValue != 0 : entry->BoostValue != 0;
      if (!passive && !changes) Error(file, sf + ".Stats", "a pick of " + what + " changes nothing");
    }
  }

  void Skills() {
    const char* file = ContentFiles::Skills;
    std::set<StatT> seen;
    for (size_t i = 0; i < _pack.SkillDatas.size(); ++i) {
      const SkillData& s = _pack.SkillDatas[i];
      const std::string field = Idx("SkillDatas", i);
      if (s.StatType == StatT::None || s.StatType == StatT::BasicStats)
        Error(file, field + ".StatType", "must name a stat");
      else if (!seen.insert(s.StatType).second)
        Error(file, field + ".StatType", "duplicate id " + Name(s.StatType));
      if (s.NameKey.empty()) Error(file, field + ".NameKey", "is empty");
      if (s.DescriptionKey.empty()) Error(file, field + ".DescriptionKey", "is empty");
      // The emptiness test has to come first, since it guards the access to element 0. Later
      // pictures are not required.
      if (s.SkillImage.empty() || s.SkillImage[0].empty()) Error(file, field + ".SkillImage", "needs a first picture");
      for (size_t k = 0; k < s.PassiveStats.size(); ++k)
        if (s.PassiveStats[k].StatTypes == StatT::None || s.PassiveStats[k].StatTypes == StatT::BasicStats)
          Error(file, Idx(field + ".PassiveStats", k) + ".StatTypes", "must name a stat");
    }
  }

  // ---- enemies -----------------------------------------------------------------------------------

  bool HasPickup(Enums::XPStarTypes type) const {
    // Looks through the listed pickups, not through all templates: a star template that XPStars
    // does not name cannot serve as a reward. The type is compared by its enum name, and names
    // without a template are passed over.
    for (const auto& name : _pack.XPStars)
      if (const TemplateData* t = FindTemplate(name))
        if (t->GetString("StarType") == Name(type)) return true;
    return false;
  }

  void Enemies() {
    const char* file = ContentFiles::Enemies;
    std::set<Enums::EnemyName> seen;
    for (size_t i = 0; i < _pack.EnemiesData.size(); ++i) {
      const SingleEnemyData& e = _pack.EnemiesData[i];
      const std::string field = Idx("EnemiesData", i);
      if (!seen.insert(e.EnemyType).second) Error(file, field + ".EnemyType", "duplicate id " + Name(e.EnemyType));
      TemplateRef(file, field + ".EnemyPrefab", e.EnemyPrefab, {"Enemy"});
      // Health must be positive, while damage, speed and the two delays below may be 0.
      if (e.EnemyHealth <= 0) Error(file, field + ".EnemyHealth", "must be above 0");
      if (e.EnemyDamage < 0) Error(file, field + ".EnemyDamage", "must not be negative");
      if (e.EnemyMoveSpeed < 0) Error(file, field + ".EnemyMoveSpeed", "must not be negative");
      if (e.ActivationDelay < 0) Error(file, field + ".ActivationDelay", "must not be negative");
      if (e.DeadDelayTime < 0) Error(file, field + ".DeadDelayTime", "must not be negative");
      // The checks enforce 0 < detect <= lost and 0 < prepare <= attack < lost. Detect 6, lost 8,
      // prepare 2 and attack 3 pass; an attack range of 8 fails, because it must stay strictly
      // below the lost range.
      const auto& r = e.EnemyRangeStats;
      const std::string rf = field + ".EnemyRangeStats";
      // The negated comparison also catches a value that is not a number, which a plain "<= 0"
      // would let through.
      if (!(r.StoredTargetDetectRange() > 0)) Error(file, rf + "._enemyTargetDetectRange", "must be above 0");
      if (r.StoredTargetLostRange() < r.StoredTargetDetectRange())
        Error(file, rf + "._enemyTargetLostRange", "must not be below the detect range");
      if (!(r.EnemyPrepareAttackRange > 0)) Error(file, rf + ".EnemyPrepareAttackRange", "must be above 0");
      // Chase hands over to Attack inside the prepare range; Attack strikes inside the attack range.
      if (r.EnemyPrepareAttackRange > r.EnemtAttackRange)
        Error(file, rf + ".EnemyPrepareAttackRange", "must not exceed EnemtAttackRange");
      if (!(r.EnemtAttackRange < r.StoredTargetLostRange()))
        Error(file, rf + ".EnemtAttackRange", "must be below the target-lost range");
      // None needs no pickup. Any other star type must belong to a template listed in the pickups
      // file.
      if (e.RewardStarType != Enums::XPStarTypes::None && !HasPickup(e.RewardStarType))
        Error(file, field + ".RewardStarType", "no pickup template has star type " + Name(e.RewardStarType));
    }
  }

  void AIStyles() {
    const char* file = ContentFiles::AIStyles;
    std::set<AIPlayStyles> seen;
    for (size_t i = 0; i < _pack.AIStyleData.size(); ++i) {
      const AIStyleData& s = _pack.AIStyleData[i];
      const std::string field = Idx("AIStyleData", i);
      if (!seen.insert(s.AIStyle).second) Error(file, field + ".AIStyle", "duplicate id " + Name(s.AIStyle));
      // Pairs each rate with its field name, so one loop checks the five and the error names the
      // right field. A new rate in the record needs a line here.
      const std::pair<const char*, float> rates[] = {{"EarlyStartGameHealReqRate", s.EarlyStartGameHealReqRate},
                                                     {"EarlyEndGameHealReqRate", s.EarlyEndGameHealReqRate},
                                                     {"StartGameHealReqRate", s.StartGameHealReqRate},
                                                     {"EndGameHealReqRate", s.EndGameHealReqRate},
                                                     {"DefaultHealReqRate", s.DefaultHealReqRate}};
      // Both ends are allowed. At 0 a bot does not ask to heal, since CheckHealRequirement tests
      // for strictly below and a fill rate of 0 is not below 0.
      for (auto [name, value] : rates)
        if (!(value >= 0 && value <= 1)) Error(file, field + "." + name, "must be a life fill rate from 0 to 1");
    }
    // Each of the five styles needs a record. A new enum value has to be added to this list to be
    // demanded as well.
    for (AIPlayStyles s : {AIPlayStyles::Defense, AIPlayStyles::Attack, AIPlayStyles::Normal,
                           AIPlayStyles::PlayerChallenger, AIPlayStyles::Stupid})
      if (!seen.count(s)) Error(file, "AIStyleData", "play style " + Name(s) + " is missing");
  }

  // ---- modes and maps ----------------------------------------------------------------------------

  void Modes() {
    const char* file = ContentFiles::Modes;
    std::set<Enums::GameMode> seen;
    // Serves two purposes: it gives the least number of maps per mode, and its keys are the modes
    // that must have a record at all. Hunt with two maps is reported, and so is a pack without a
    // Coop record.
    const std::map<Enums::GameMode, size_t> minimumMaps = {
        {Enums::GameMode::Hunt, 3},          {Enums::GameMode::Coop, 1},          {Enums::GameMode::SurvivorIO, 1},
        {Enums::GameMode::BounterHunter, 1}, {Enums::GameMode::IntroTutorial, 1}, {Enums::GameMode::Try, 1}};
    for (size_t i = 0; i < _pack.GameModeDatas.size(); ++i) {
      const GameModeData& m = _pack.GameModeDatas[i];
      const std::string field = Idx("GameModeDatas", i);
      if (!seen.insert(m.GameMode).second) Error(file, field + ".GameMode", "duplicate id " + Name(m.GameMode));
      // A mode outside the table may have a record with any number of maps, even none.
      auto min = minimumMaps.find(m.GameMode);
      if (min != minimumMaps.end() && m.Maps.size() < min->second)
        Error(file, field + ".Maps", Name(m.GameMode) + " needs at least " + std::to_string(min->second) + " map(s)");
      for (size_t k = 0; k < m.Maps.size(); ++k) MapFile(file, Idx(field + ".Maps", k), m.Maps[k]);
      // Manager and UI template may be left empty, but a given name must have a fitting kind.
      TemplateRef(file, field + ".GameManager", m.GameManager, {"CoopGameManager", "SurviveGameManager"}, false);
      TemplateRef(file, field + ".UIPrefab", m.UIPrefab, {"UI"}, false);
    }
    for (const auto& [mode, count] : minimumMaps)
      if (!seen.count(mode)) Error(file, "GameModeDatas", "mode " + Name(mode) + " has no record");
  }

  void MapFile(const char* file, const std::string& field, const std::string& name) {
    if (name.empty()) {
      Error(file, field, "names no map");
      return;
    }
    // With the option off only an empty map name is reported and the disk is not touched; wave
    // names inside maps then stay unchecked too.
    if (!_options.CheckMapFiles) return;
    const std::string relative = std::string(ContentFiles::MapsDir) + "/" + name + ".json";
    std::ifstream in(_root / relative, std::ios::binary);
    // Tested before the once-per-map guard, so each mode entry that names a missing map gets its
    // own error.
    if (!in) {
      Error(file, field, "map \"" + name + "\" has no file " + relative);
      return;
    }
    // Several modes can share a map. Its contents are read only the first time, which keeps the
    // errors inside it from repeating.
    if (!_checkedMaps.insert(name).second) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The false turns exceptions off: malformed text gives a discarded value, which is tested
    // next, instead of a throw that would end the whole check.
    Json map = Json::parse(buffer.str(), nullptr, false);
    if (map.is_discarded() || !map.is_object()) {
      Error(relative, "", "not a valid JSON object");
      return;
    }
    // Errors from here on name the map file and a path inside it, and no longer the modes file.
    MapWaveReferences(relative, map, "");
  }

  // Spawn areas name their wave sets; every such name must exist.
  void MapWaveReferences(const std::string& file, const Json& j, const std::string& path) {
    // Recursion over objects and lists; numbers, texts and other plain values end it. The path
    // grows on the way down, for example to "Areas[2].Waves".
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string child = path.empty() ? it.key() : path + "." + it.key();
        // Only a text under such a key is taken as a wave set name. If the value is an object or a
        // list, the walk goes on inside it like anywhere else.
        if (MapWaveReferenceFields().count(it.key()) && it->is_string()) {
          // The name is looked up without its quotes; dump() in the message puts them back.
          if (!_pack.FindWavesData(it->get<std::string>()))
            Error(file, child, "wave set " + it->dump() + " does not exist");
        } else {
          MapWaveReferences(file, *it, child);
        }
      }
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) MapWaveReferences(file, j[i], Idx(path, i));
    }
  }

  void Seasons() {
    const char* file = ContentFiles::Seasons;
    std::set<int> seen;
    for (size_t i = 0; i < _pack.SeasonsData.size(); ++i) {
      const SeasonData& s = _pack.SeasonsData[i];
      const std::string field = Idx("SeasonsData", i);
      if (!seen.insert(s.SeasonId).second)
        Error(file, field + ".SeasonId", "duplicate id " + std::to_string(s.SeasonId));
      if (s.SeasonName.empty()) Error(file, field + ".SeasonName", "is empty");
      // The new and the old hero of a season must both be in the characters file, whether or not
      // they are the same.
      if (!HeroIdExists(s.SeasonNewCharacterId))
        Error(file, field + ".SeasonNewCharacterId",
              "hero id " + std::to_string(s.SeasonNewCharacterId) + " does not exist");
      if (!HeroIdExists(s.SeasonOldCharacterId))
        Error(file, field + ".SeasonOldCharacterId",
              "hero id " + std::to_string(s.SeasonOldCharacterId) + " does not exist");
    }
    if (_pack.SeasonsData.empty()) Error(file, "SeasonsData", "needs at least one season");
  }

  void Pickups() {
    const char* file = ContentFiles::Pickups;
    std::set<std::string> stars;
    for (size_t i = 0; i < _pack.XPStars.size(); ++i) {
      const std::string field = Idx("XPStars", i);
      TemplateRef(file, field, _pack.XPStars[i], {"XPStar"});
      // Star types must be unique so that a type leads to one pickup. A name without a template
      // was already reported by TemplateRef and is left out here.
      if (const TemplateData* t = FindTemplate(_pack.XPStars[i]))
        if (!stars.insert(t->GetString("StarType")).second)
          Error(file, field, "duplicate star type " + t->GetString("StarType"));
    }
    // The set was filled by the loop above, so this test has to follow it.
    if (!stars.count(Name(Enums::XPStarTypes::Spreaded)))
      Error(file, "XPStars", "needs the Spreaded star that dying heroes drop");
    // Coin and USD are single templates, not lists. Each must be an XPStar template whose
    // RewardType is the matching text; a Coin entry that points at a USD pickup is reported.
    auto pickupOf = [&](const char* member, const std::string& name, const char* reward) {
      TemplateRef(file, member, name, {"XPStar"});
      if (const TemplateData* t = FindTemplate(name))
        if (t->GetString("RewardType") != reward)
          Error(file, member, std::string("template \"") + name + "\" must give " + reward);
    };
    pickupOf("Coin", _pack.Coin, "Coin");
    pickupOf("USD", _pack.USD, "USD");
  }

  // ---- waves ---------------------------------------------------------------------------------------

  void Waves() {
    const char* file = ContentFiles::Waves;
    std::set<std::string> names;
    for (size_t i = 0; i < _pack.WavesDatas.size(); ++i) {
      const WavesData& w = _pack.WavesDatas[i];
      const std::string field = Idx("WavesDatas", i);
      if (w.WaveName.empty())
        Error(file, field + ".WaveName", "is empty");
      else if (!names.insert(w.WaveName).second)
        Error(file, field + ".WaveName", "duplicate id \"" + w.WaveName + "\"");
      if (w.SpawnAreaWavesData.empty()) Error(file, field + ".SpawnAreaWavesData", "needs at least one wave");
      // Sum of WaveTimeRate over the waves of this set; it starts anew for each set.
      float timeRates = 0;
      for (size_t k = 0; k < w.SpawnAreaWavesData.size(); ++k) {
        const SingleWaveData& wave = w.SpawnAreaWavesData[k];
        const std::string wf = Idx(field + ".SpawnAreaWavesData", k);
        float shares = 0;
        for (size_t e = 0; e < wave.WaveEnemies.size(); ++e) {
          const SingleWaveEnemyData& entry = wave.WaveEnemies[e];
          const std::string ef = Idx(wf + ".WaveEnemies", e);
          // The enemy may be absent from the record, so this is tested before the value is read.
          if (!entry.Enemy)
            Error(file, ef + ".Enemy", "names no enemy");
          else if (!_pack.FindEnemy(*entry.Enemy))
            Error(file, ef + ".Enemy", "enemy " + Name(*entry.Enemy) + " has no record");
          if (!(entry.SpawnRate >= 0 && entry.SpawnRate <= 1)) Error(file, ef + ".SpawnRate", "must be from 0 to 1");
          if (entry.MaxCountOnWave < 0) Error(file, ef + ".MaxCountOnWave", "must not be negative");
          // Added even when the single share was just reported, so a share above 1 can give a
          // second error for the total.
          shares += entry.SpawnRate;
        }
        if (wave.WaveEnemies.empty()) Error(file, wf + ".WaveEnemies", "a wave needs at least one enemy");
        // A total below 1 is accepted. Shares of 0.5, 0.3 and 0.2 pass, while 0.75 and 0.5 are
        // reported as 1.25.
        if (shares > 1 + kShareTolerance)
          Error(file, wf + ".WaveEnemies", "spawn shares add up to " + Num(shares) + ", above 1");
        if (wave.MinEnemyCountOnWave < 0) Error(file, wf + ".MinEnemyCountOnWave", "must not be negative");
        // At 0 a wave would count as complete without a single kill.
        if (wave.KillReqToComplete < 1) Error(file, wf + ".KillReqToComplete", "must be at least 1");
        if (!(wave.CheckAreaTreshold > 0)) Error(file, wf + ".CheckAreaTreshold", "must be above 0");
        if (wave.WaveTimeRate < 0) Error(file, wf + ".WaveTimeRate", "must not be negative");
        timeRates += wave.WaveTimeRate;
      }
      // Same rule and tolerance as for the spawn shares: the rates may leave part of the time
      // unassigned but must not exceed the whole.
      if (timeRates > 1 + kShareTolerance)
        Error(file, field + ".SpawnAreaWavesData", "wave time rates add up to " + Num(timeRates) + ", above 1");
    }
  }

  void Coop() {
    const char* file = ContentFiles::Coop;
    const auto& rewards = _pack.WaveRewards.PredefefinedWaveRewards;
    if (rewards.empty()) Error(file, "WaveRewards.PredefefinedWaveRewards", "needs at least one entry");
    // Starts at 1 because each entry is compared with the one before. UntilLevel must rise
    // strictly: 5, 10, 15 passes, and 5, 10, 10 is reported at index 2.
    for (size_t i = 1; i < rewards.size(); ++i)
      if (rewards[i].UntilLevel <= rewards[i - 1].UntilLevel)
        Error(file, Idx("WaveRewards.PredefefinedWaveRewards", i) + ".UntilLevel", "must rise from entry to entry");
    if (_pack.WaveRewards.IncreaseInterval < 0) Error(file, "WaveRewards.IncreaseInterval", "must not be negative");
    // Points at the three market items in the pack, so one loop applies the same rules to each
    // without copying them.
    const std::pair<const char*, const CoopModeMarket::MarketItemData*> items[] = {
        {"MarketItemsPrice.LevelItemData", &_pack.MarketItemsPrice.LevelItemData},
        {"MarketItemsPrice.HealItemData", &_pack.MarketItemsPrice.HealItemData},
        {"MarketItemsPrice.CoinUpItemData", &_pack.MarketItemsPrice.CoinUpItemData}};
    for (auto [field, item] : items) {
      // A linear price needs no list. The entries are still checked below if a linear item has
      // some.
      if (!item->IsLinearPrices && item->PricesByLevel.empty())
        Error(file, std::string(field) + ".PricesByLevel", "a listed price needs at least one entry");
      if (!(item->ItemPriceMultiplierAfterListCount > 0))
        Error(file, std::string(field) + ".ItemPriceMultiplierAfterListCount", "must be above 0");
      if (item->ItemInitialValue < 0) Error(file, std::string(field) + ".ItemInitialValue", "must not be negative");
      for (size_t i = 0; i < item->PricesByLevel.size(); ++i)
        if (item->PricesByLevel[i] < 0)
          Error(file, Idx(std::string(field) + ".PricesByLevel", i), "must not be negative");
    }
  }

  void Pools() {
    const char* file = ContentFiles::Pools;
    const auto& p = _pack.PoolObjectsData;
    // The group names become part of the error path, as in "ScenePoolObjectsData.Enemies[3]". A
    // group may be empty, but each entry must name an existing template; its kind is not checked,
    // so an enemy listed under Texts passes.
    const std::pair<const char*, const std::vector<std::string>*> groups[] = {
        {"PlayerAttacks", &p.PlayerAttacks},
        {"PlayerAttackExplosions", &p.PlayerAttackExplosions},
        {"Enemies", &p.Enemies},
        {"EnemyAttacks", &p.EnemyAttacks},
        {"EnemyAttackExplosions", &p.EnemyAttackExplosions},
        {"Miscs", &p.Miscs},
        {"MiscsEffects", &p.MiscsEffects},
        {"Texts", &p.Texts}};
    for (auto [name, list] : groups)
      for (size_t i = 0; i < list->size(); ++i)
        TemplateRef(file, Idx(std::string("ScenePoolObjectsData.") + name, i), (*list)[i]);
  }

  void VFX() {
    const char* file = ContentFiles::VFX;
    // Writing the record to JSON gives access to its fields by name, so an effect added to the
    // record is checked without a change here. Each field must be a text, because get would throw
    // on another type.
    const Json all = engine::json::WriteValue(_pack.VFXData);
    for (auto it = all.begin(); it != all.end(); ++it)
      TemplateRef(file, "GameVFXDataContainer." + it.key(), it->get<std::string>(), {"Effect"});
  }

  // ---- quests and rewards ------------------------------------------------------------------------

  void Conditionals(const char* file, const std::string& field, const QuestInfo& q) {
    if (q.Conditionals.empty()) return;  // matches every event of its type
    std::stringstream in(q.Conditionals);
    std::string token;
    std::set<std::string> seen;
    // Splits at commas: "A,B" gives two tokens, and a trailing comma adds none. Between two commas
    // in a row there is an empty token, which the enum tests below refuse.
    while (std::getline(in, token, ',')) {
      // Here known means a hero name. The test on the first character refuses numbers, so that "3"
      // cannot stand in for an enum value; the enemy and mode tests do the same.
      bool known = engine::EnumFromString<Enums::CharacterType>(token) && !token.empty() &&
                   !std::isdigit(static_cast<unsigned char>(token[0]));
      bool enemy = engine::EnumFromString<Enums::EnemyName>(token) && !token.empty() &&
                   !std::isdigit(static_cast<unsigned char>(token[0]));
      // Event keys are compared as whole, case-sensitive text with the list in QuestsConstants.
      bool eventKey = std::find_if(std::begin(GromvarConstants::QuestsConstants::All),
                                   std::end(GromvarConstants::QuestsConstants::All), [&](const char* k) {
                                     return token == k;
                                   }) != std::end(GromvarConstants::QuestsConstants::All);
      bool mode = engine::EnumFromString<Enums::GameMode>(token) && !token.empty() &&
                  !std::isdigit(static_cast<unsigned char>(token[0]));
      // Kill quests take hero and enemy names. Other quests take hero names, event keys and game
      // modes, so an enemy name in such a quest is reported unless it is also one of those.
      const bool fits = q.QuestType == Enums::QuestType::EnemyKill ? (known || enemy) : (known || eventKey || mode);
      if (!fits)
        Error(file, field + ".Conditionals",
              "\"" + token + "\" is not a quest token of a " + Name(q.QuestType) + " quest");
      if (!seen.insert(token).second) Error(file, field + ".Conditionals", "\"" + token + "\" is listed twice");
    }
  }

  // Serves both the saved lists and the random pool. The set of keys is local, so the same quest
  // may stand in two lists but not twice in one.
  void QuestList(const char* file, const std::string& field, const QuestsData& list) {
    std::set<std::pair<Enums::QuestType, std::string>> keys;
    for (size_t i = 0; i < list.QuestInfos.size(); ++i) {
      const QuestInfo& q = list.QuestInfos[i];
      const std::string qf = Idx(field + ".QuestInfos", i);
      if (q.DescriptionKey.empty()) Error(file, qf + ".DescriptionKey", "is empty");
      if (q.RequiredAmount <= 0) Error(file, qf + ".RequiredAmount", "must be above 0");
      // Progress is kept per (type, conditionals) and list: two such quests would share it.
      if (!keys.insert({q.QuestType, q.Conditionals}).second)
        Error(file, qf + ".Conditionals", "duplicate quest \"" + q.Conditionals + "\" in this list");
      Conditionals(file, qf, q);
      Reward(file, qf + ".Reward", q.Reward);
    }
  }

  void Quests() {
    const char* file = ContentFiles::Quests;
    std::set<Enums::QuestSaveType> lists;
    for (size_t i = 0; i < _pack.QuestsDatas.size(); ++i) {
      const std::string field = Idx("QuestsDatas", i);
      // Each save type may own one list. The quests of a duplicate list are still checked, so
      // their errors show up in the same run.
      if (!lists.insert(_pack.QuestsDatas[i].QuestSaveType).second)
        Error(file, field + ".QuestSaveType", "duplicate list " + Name(_pack.QuestsDatas[i].QuestSaveType));
      QuestList(file, field, _pack.QuestsDatas[i]);
    }
    // The pool goes through the same quest rules, under its own name in the error paths.
    QuestList(file, "RandomQuestData", _pack.RandomQuestData);
    // Daily and weekly lists draw three or four quests from this pool.
    if (_pack.RandomQuestData.QuestInfos.size() < 4)
      Error(file, "RandomQuestData.QuestInfos", "needs at least 4 quests");
  }

  void EndGame() {
    const char* file = ContentFiles::EndGameRewards;
    // Tiers are keyed by the number of games from which they apply. The first must start at 0, so
    // that there is a tier for a player without any games.
    const auto& tiers = _pack.EndGameRewards;
    if (tiers.empty())
      Error(file, "EndGameRewardsData", "needs at least one tier");
    else if (tiers[0].StartGameCount != 0)
      Error(file, "EndGameRewardsData[0].StartGameCount", "the first tier must start at 0");
    for (size_t i = 0; i < tiers.size(); ++i) {
      const std::string field = Idx("EndGameRewardsData", i);
      // The index test guards the look back to the previous tier. Starts of 0, 3 and 10 pass; 0, 3
      // and 3 are reported at the third tier.
      if (i > 0 && tiers[i].StartGameCount <= tiers[i - 1].StartGameCount)
        Error(file, field + ".StartGameCount", "must rise from tier to tier");
      // At least four bundles, one for each rank; more are accepted and checked like the rest.
      if (static_cast<int>(tiers[i].EndGameRewards.size()) < AppConstants::StandartMatchPlayerLimit)
        Error(file, field + ".EndGameRewards",
              "needs one bundle per final rank (" + std::to_string(AppConstants::StandartMatchPlayerLimit) + ")");
      for (size_t k = 0; k < tiers[i].EndGameRewards.size(); ++k)
        Bundle(file, Idx(field + ".EndGameRewards", k), tiers[i].EndGameRewards[k]);
    }
    // Only the first chest is demanded. Each chest that is listed must be a valid bundle.
    if (_pack.GameChestRewards.Rewards.empty()) Error(file, "GameChestRewards.Rewards", "needs the first chest");
    for (size_t k = 0; k < _pack.GameChestRewards.Rewards.size(); ++k)
      Bundle(file, Idx("GameChestRewards.Rewards", k), _pack.GameChestRewards.Rewards[k]);
  }

  void Shop() {
    const char* file = ContentFiles::Shop;
    // Collects the item keys of all sections, so a key must be unique across the whole shop. The
    // offers further down are checked against this set, which is why the sections have to come
    // first.
    std::set<std::string> keys;
    std::set<Enums::ShopContentType> sections;
    const auto& list = _pack.Shop.ShopContentList;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string field = Idx("ShopContents.ShopContentList", i);
      if (!sections.insert(list[i].ContentType).second)
        Error(file, field + ".ContentType", "duplicate section " + Name(list[i].ContentType));
      for (size_t k = 0; k < list[i].PurchasedItems.size(); ++k) {
        const PurchaseItem& item = list[i].PurchasedItems[k];
        const std::string itf = Idx(field + ".PurchasedItems", k);
        if (item.Key.empty())
          Error(file, itf + ".Key", "is empty");
        else if (!keys.insert(item.Key).second)
          Error(file, itf + ".Key", "duplicate id \"" + item.Key + "\"");
        if (item.CostValue < 0) Error(file, itf + ".CostValue", "must not be negative");
        // -1 stands for unlimited and 0 is accepted; anything below -1 is reported.
        if (item.BuyCount < -1) Error(file, itf + ".BuyCount", "must be -1 (unlimited) or more");
        if (item.WatchCount < 0) Error(file, itf + ".WatchCount", "must not be negative");
        Bundle(file, itf + ".Reward", item.Reward);
      }
    }
    // Appearance entries only have to be unique per section; a section without one is not
    // reported.
    std::set<Enums::ShopContentType> looks;
    for (size_t i = 0; i < _pack.ShopUI.ShopContentUIDataList.size(); ++i)
      if (!looks.insert(_pack.ShopUI.ShopContentUIDataList[i].ContentType).second)
        Error(file, Idx("ShopContentUIDatas.ShopContentUIDataList", i) + ".ContentType", "duplicate section look");
    for (size_t i = 0; i < _pack.OfferUI.OfferUIDataList.size(); ++i) {
      const OfferContentUIData& o = _pack.OfferUI.OfferUIDataList[i];
      const std::string field = Idx("OfferUIDatas.OfferUIDataList", i);
      if (o.offerType < 0 || o.offerType > 20) Error(file, field + ".offerType", "must be an offer kind from 0 to 20");
      // An offer may only bundle items that are sold in some section; the error gives the position
      // of the unknown key.
      for (size_t k = 0; k < o.Keys.size(); ++k)
        if (!keys.count(o.Keys[k]))
          Error(file, Idx(field + ".Keys", k), "shop item \"" + o.Keys[k] + "\" does not exist");
      // The two lists run in parallel: entry k of OpenIndexes belongs to key k, so three keys need
      // three slots.
      if (o.OpenIndexes.size() != o.Keys.size()) Error(file, field + ".OpenIndexes", "needs one card slot per key");
    }
    // One appearance per reward kind. A second entry for a kind is reported even if its RewardID
    // differs.
    std::set<Enums::RewardType> kinds;
    for (size_t i = 0; i < _pack.ClaimableRewards.size(); ++i)
      if (!kinds.insert(_pack.ClaimableRewards[i].RewardType).second)
        Error(file, Idx("ClaimableRewards", i) + ".RewardType",
              "duplicate id " + Name(_pack.ClaimableRewards[i].RewardType));
  }

  // A reference, not a copy: the pack has to live as long as the Checker.
  const ContentPack& _pack;
  std::filesystem::path _root;
  ContentLoadOptions _options;
  // From template name to position in the pack's template list.
  std::map<std::string, size_t> _templates;
  // Names of maps whose contents have been read, shared by the map checks of the different modes.
  std::set<std::string> _checkedMaps;
  ContentErrors _errors;
};

}  // namespace

const std::set<Enums::StatTypes>& ContentValidator::CoreStats() {
  // Needed by each hero whatever its attack; StatSheet demands them with a base value above 0.
  static const std::set<StatT> stats = {StatT::Range, StatT::Health, StatT::Damage, StatT::MoveSpeed,
                                        StatT::AttackSpeed};
  return stats;
}

const std::set<Enums::StatTypes>& ContentValidator::FixedOffers() {
  // Checked as offers for each hero, even one whose own lists are empty. These are the core stats
  // without Range, so each of the four also needs a skill record and a MaxCount above 0.
  static const std::set<StatT> stats = {StatT::Health, StatT::Damage, StatT::AttackSpeed, StatT::MoveSpeed};
  return stats;
}

// Collects stats from three sources: the controller's rule, the hook's rule and the kinds of the
// templates reached from the hero. The core stats are not included; StatSheet merges them in.
std::set<Enums::StatTypes> ContentValidator::RequiredStats(const ContentPack& pack, const TemplateData& hero) {
  std::set<StatT> stats;
  auto addRule = [&stats](const std::map<std::string, ControllerRule>& rules, const std::string& name) {
    // An unknown or empty name adds nothing here; reporting it is the job of HeroTemplate.
    auto it = rules.find(name);
    if (it != rules.end()) stats.insert(it->second.RequiredStats.begin(), it->second.RequiredStats.end());
  };
  addRule(Controllers(), hero.GetString("AttackController"));
  addRule(Hooks(), hero.GetString("AttackEndedHook"));
  // Everything the hero's templates spawn, followed through their references.
  std::vector<const TemplateData*> open = {&hero};
  // Starts with the hero's own name, so a reference back to the hero is not followed again.
  std::set<std::string> visited = {hero.Name};
  // Walks the references with a stack instead of recursion. The order of visits does not matter,
  // because the result is a set.
  while (!open.empty()) {
    const TemplateData* t = open.back();
    open.pop_back();
    auto kind = KindStats().find(t->Kind);
    if (kind != KindStats().end()) stats.insert(kind->second.begin(), kind->second.end());
    if (!t->Values.is_object()) continue;
    for (auto it = t->Values.begin(); it != t->Values.end(); ++it) {
      if (!TemplateReferenceFields().count(it.key()) || !it->is_string()) continue;
      const std::string name = it->get<std::string>();
      // Marks the name before the lookup. Without this, two templates that name each other would
      // keep the loop running for ever.
      if (!visited.insert(name).second) continue;
      // Names without a template are dropped silently, since Templates() reports them.
      if (const TemplateData* next = pack.FindTemplate(name)) open.push_back(next);
    }
  }
  return stats;
}

ContentErrors ContentValidator::Validate(const ContentPack& pack, const std::filesystem::path& root,
                                         const ContentLoadOptions& options) {
  // The Checker lives for this one call, and the list it returns does not depend on it.
  return Checker(pack, root, options).Run();
}

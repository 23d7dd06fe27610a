// What a fight showed and played in `game match`: per hero and per enemy kind, the floating texts
// (damage numbers, heals, dodges, criticals, stuns), the life-bar animations and the state sounds by
// type, with the first few of each, stamped with the game time.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "MatchWatch.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/WormQueenMissile.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/HealthBar.h"
#include "heroes/Player.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerTextController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/NetworkObject.h"

namespace {

// Caps the examples that are kept, not the counting: after ten dodges Count is 10 and First still
// holds the first three.
constexpr size_t kFirstFew = 3;

// One count with its first few examples.
struct Tally {
  int Count = 0;
  std::vector<std::string> First;
  void Add(const std::string& example) {
    ++Count;
    if (First.size() < kFirstFew) First.push_back(example);
  }
};

// Examples are printed only in the final report, so each one has to carry its own game time, as in
// "12.50 s life 80".
std::string Stamp(const std::string& what) {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f s", engine::Time::GameTime());
  return std::string(at) + " " + what;
}

// Looks on the part's own object first and then up its parents. The result is null when neither
// has a Player, and Hero() handles that case.
Player* HeroOf(const engine::Component& part) {
  Player* hero = part.GetGameObject().GetComponent<Player>();
  return hero ? hero : part.GetComponentInParent<Player>();
}

// The order decides the label: a part below both an EnemyAI and a worm missile counts under the
// enemy's own name. The last return gives unmatched parts a shared row instead of dropping them.
std::string EnemyKind(const engine::Component& part) {
  if (EnemyAI* enemy = part.GetComponentInParent<EnemyAI>()) return enemy->EnemyData().EnemyName;
  if (part.GetComponentInParent<WormQueenMissile>()) return "worm";
  return "an enemy";
}

// The result is the key of a tally, so two types given the same text would be counted together.
// Types without a case get a row named after their enum value.
std::string TypeName(Enums::PlayerTextType type) {
  switch (type) {
    case Enums::PlayerTextType::Heal:
      return "heal texts";
    case Enums::PlayerTextType::Dodge:
      return "dodges";
    case Enums::PlayerTextType::Critical:
      return "criticals";
    case Enums::PlayerTextType::Stun:
      return "stuns";
    case Enums::PlayerTextType::Damage:
      return "damage texts";
    default:
      return engine::EnumToString(type) + " texts";
  }
}

class FightWatch : public MatchWatch {
 public:
  // Every handler captures this watch, so it must stay alive as long as the subscriptions in subs.
  void Subscribe(MatchRun& /*run*/, engine::Subscriptions& subs) override {
    subs +=
        PlayerTextController::OnTextShown.Subscribe([this](PlayerTextController* texts, const FloatingTexts::View& v) {
          Hero(*texts)[TypeName(v.Type)].Add(Stamp("\"" + v.Text + "\""));
        });
    subs += HealthBar::OnLifeAnimated.Subscribe([this](HealthBar* bar, const LifeBarView& v) {
      Hero(*bar)["bar animations"].Add(Stamp("life " + v.LifeText));
    });
    subs += PlayerSoundController::OnStateSound.Subscribe(
        [this](PlayerSoundController* sound, Enums::GameplaySoundTypes type) {
          Hero(*sound)["sounds " + engine::EnumToString(type)].Add(Stamp(engine::EnumToString(type)));
        });
    // Enemies are keyed by kind and not by object: three enemies with the same EnemyName add to
    // one tally, whereas heroes are counted per network id.
    subs += EnemyAIHealhBar::OnDamageNumber.Subscribe([this](EnemyAIHealhBar* bar, const FloatingTexts::View& v) {
      _enemies[EnemyKind(*bar)]["damage texts"].Add(Stamp("\"" + v.Text + "\""));
    });
    subs += EnemyAIHealhBar::OnLifeAnimated.Subscribe([this](EnemyAIHealhBar* bar, const LifeBarView& v) {
      char fill[48];
      std::snprintf(fill, sizeof fill, "life %s, fill %.2f", v.LifeText.c_str(), v.Fill);
      _enemies[EnemyKind(*bar)]["bar animations"].Add(Stamp(fill));
    });
  }

  void Report(MatchRun& /*run*/) override {
    std::printf("Fight feedback (counts, then the first %zu of each):\n", kFirstFew);
    if (_heroes.empty() && _enemies.empty()) std::printf("  nothing shown\n");
    // Heroes by the name they had last (a bot is named once the match starts).
    Tallies heroes;
    // Hero() writes a name for an id before it creates the tallies, so each id here already has
    // one.
    for (const auto& [id, tallies] : _heroes) heroes[_heroNames[id]] = tallies;
    Print("hero", heroes);
    Print("enemy", _enemies);
  }

 private:
  using Tallies = std::map<std::string, std::map<std::string, Tally>>;

  // The counts go on one line and the examples below it, one line per kind. The separator starts
  // as a space and becomes a comma after the first count, giving "bar animations 4, dodges 2". The
  // maps keep the kinds sorted by text.
  static void Print(const char* what, const Tallies& all) {
    for (const auto& [who, tallies] : all) {
      std::printf("  %s %s:", what, who.c_str());
      const char* sep = " ";
      for (const auto& [kind, tally] : tallies) {
        std::printf("%s%s %d", sep, kind.c_str(), tally.Count);
        sep = ", ";
      }
      std::printf("\n");
      for (const auto& [kind, tally] : tallies) {
        std::printf("    %s:", kind.c_str());
        for (const std::string& e : tally.First) std::printf(" [%s]", e.c_str());
        std::printf("\n");
      }
    }
  }

  // Finds the tallies of the hero that owns the part, creating them on first use. Parts without a
  // hero or without a network object share id 0.
  std::map<std::string, Tally>& Hero(const engine::Component& part) {
    Player* hero = HeroOf(part);
    const uint32_t id = hero && hero->Object() ? hero->Object()->Id().Raw : 0;
    // A non-empty player name overwrites the stored label on each event, so the latest one wins.
    // The placeholder is stored only while the id has no label, so it can't replace a real name.
    if (hero && !hero->GetPlayerName().empty())
      _heroNames[id] = engine::EnumToString(hero->CharacterType()) + " \"" + hero->GetPlayerName() + "\"";
    else if (!_heroNames.count(id))
      _heroNames[id] = hero ? engine::EnumToString(hero->CharacterType()) : "a hero";
    return _heroes[id];
  }

  // Keyed by id because a hero's name may change during the match; counts made before the change
  // stay with the same hero.
  std::map<uint32_t, std::map<std::string, Tally>> _heroes;
  std::map<uint32_t, std::string> _heroNames;
  Tallies _enemies;
};

}  // namespace

MATCH_WATCH("fight", 36, FightWatch);

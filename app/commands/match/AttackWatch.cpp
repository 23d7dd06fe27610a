// The local hero's attacks in `game match`: how often it attacked, what it launched or struck with,
// what it hit and for how much, its kills, the debuffs it put on, the life its attacks gave back and
// the most damage areas it had at once.
#include <cstdio>
#include <map>
#include <string>

#include <fmt/format.h>

#include "MatchWatch.h"
#include "ai/enemy/EnemyAI.h"
#include "heroes/Player.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "match/MainApp.h"
#include "platform/net/NetworkObject.h"

namespace {

// Running tallies for one hero, all starting at zero. AreasAlive goes up and down with the areas,
// while MostAreas only keeps its highest value.
struct HeroAttacks {
  int Starts = 0;
  std::map<std::string, int> Shots;
  int Hits = 0;
  long long Damage = 0;
  int Kills = 0;
  std::map<Enums::DebuffTypes, int> Debuffs;
  long long Healed = 0;
  int AreasAlive = 0;
  int MostAreas = 0;
};

// The separator depends on whether anything has been written yet, so there is none before the
// first item. The map sorts by name: counts of bolt 2 and axe 1 give "axe 1, bolt 2", and an empty
// map gives an empty string.
std::string Joined(const std::map<std::string, int>& counts) {
  std::string out;
  for (const auto& [name, n] : counts) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, n);
  return out;
}

int Total(const std::map<std::string, int>& counts) {
  int n = 0;
  for (const auto& [name, c] : counts) n += c;
  return n;
}

class AttackWatch : public MatchWatch {
 public:
  // Events are tallied for every hero, not just the local one, because the local hero may not be
  // known yet when the first attacks happen. Report picks out the one entry it needs.
  void Subscribe(MatchRun& /*run*/, engine::Subscriptions& subs) override {
    // Keyed by the hero's networked object id: objects are pooled, ids never come back.
    subs += HeroAttackEvents::OnAttackStarted.Subscribe([this](net::NetworkObject* hero) { Of(hero).Starts++; });
    subs += HeroAttackEvents::OnShot.Subscribe(
        [this](net::NetworkObject* hero, const std::string& what) { Of(hero).Shots[what]++; });
    subs += HeroAttackEvents::OnHit.Subscribe([this](net::NetworkObject* hero, engine::GameObject*, int damage) {
      HeroAttacks& a = Of(hero);
      a.Hits++;
      a.Damage += damage;
    });
    subs += HeroAttackEvents::OnDebuffApplied.Subscribe(
        [this](net::NetworkObject* hero, Enums::DebuffTypes type) { Of(hero).Debuffs[type]++; });
    subs += HeroAttackEvents::OnLifeHealed.Subscribe([this](net::NetworkObject* hero, int n) { Of(hero).Healed += n; });
    subs += HeroAttackEvents::OnAreaOpened.Subscribe([this](net::NetworkObject* hero) {
      HeroAttacks& a = Of(hero);
      // The new area is counted before the comparison, so the peak includes it. Open, open, close,
      // open takes AreasAlive through 1, 2, 1, 2 and leaves MostAreas at 2.
      a.MostAreas = std::max(a.MostAreas, ++a.AreasAlive);
    });
    subs += HeroAttackEvents::OnAreaClosed.Subscribe([this](net::NetworkObject* hero) { Of(hero).AreasAlive--; });
    subs += EnemyAI::OnEnemyDead.Subscribe([this](engine::Transform*, Player* killer, bool) {
      // This event carries a Player rather than a network object, so the key comes from the
      // killer's object. A death with no killer, or whose killer has no object, counts for nobody.
      if (killer && killer->Object()) Of(killer->Object()).Kills++;
    });
  }

  // The search repeats each frame until it succeeds, with a last try at the end of the match.
  void Frame(MatchRun& run) override { FindLocal(run); }
  void Ended(MatchRun& run) override { FindLocal(run); }

  void Report(MatchRun& /*run*/) override {
    if (_localId == 0) {
      std::printf("Attacks: no local hero\n");
      return;
    }
    // Indexing creates a zeroed entry when the local hero raised none of these events, so the
    // report then prints zeros.
    const HeroAttacks& a = _byHero[_localId];
    std::printf("Attacks of the local hero (%s):\n", _localName.c_str());
    std::printf("  attack starts: %d\n", a.Starts);
    // The formatted temporary lives until the whole printf call ends, so its c_str() stays valid
    // while it is printed.
    std::printf("  shots or strikes: %d%s\n", Total(a.Shots),
                a.Shots.empty() ? "" : fmt::format(" ({})", Joined(a.Shots)).c_str());
    std::printf("  hits: %d, damage dealt: %lld\n", a.Hits, a.Damage);
    std::printf("  kills: %d\n", a.Kills);
    // Debuff types are turned into names first so that Total and Joined can serve this map as well
    // as the shots.
    std::map<std::string, int> debuffs;
    for (const auto& [type, n] : a.Debuffs) debuffs[engine::EnumToString(type)] = n;
    std::printf("  debuffs applied: %d%s\n", Total(debuffs),
                debuffs.empty() ? "" : fmt::format(" ({})", Joined(debuffs)).c_str());
    std::printf("  life healed: %lld\n", a.Healed);
    std::printf("  most areas alive at once: %d\n", a.MostAreas);
  }

 private:
  // Events without a hero collect under id 0. Report stops early when _localId is 0, so that entry
  // is never printed as the local hero's.
  HeroAttacks& Of(net::NetworkObject* hero) { return _byHero[hero ? hero->Id().Raw : 0]; }

  // Does nothing once an id is stored. The id and the name are copied together, so Report needs no
  // pointer to a hero that may be gone by then.
  void FindLocal(MatchRun& run) {
    if (_localId != 0 || !run.App) return;
    Player* local = run.App->GetPlayer(net::PlayerRef::None());
    if (!local || !local->Object()) return;
    _localId = local->Object()->Id().Raw;
    _localName = local->GetGameObject().GetName();
  }

  std::map<uint64_t, HeroAttacks> _byHero;
  // Zero means the local hero has not been found.
  uint64_t _localId = 0;
  std::string _localName;
};

}  // namespace

MATCH_WATCH("attacks", 30, AttackWatch);

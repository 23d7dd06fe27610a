// `game enemies` places enemies of a hunt map's waves at its spawn-area points in a hunt match whose
// four heroes stand at their spawn positions, runs the match for a while and prints, per enemy kind,
// the states reached, blows, missiles, hits on heroes, deaths and rewards.
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameApp.h"
#include "GameCommand.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "ai/enemy/EnemyHitOrder.h"
#include "common/GameDataManager.h"
#include "heroes/EnemyAIHealhBar.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/spawning/EnemyController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Time.h"
#include "platform/navigation/MapPlacement.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"

namespace {

struct Options {
  std::string MapName = "Meadow";
  int Count = 20;
  int Seconds = 30;
  BootSpec Boot;
};

// The hunt play count that makes the match spawn the map (the hunt map order).
std::optional<int> HuntPlaysFor(const std::string& map) {
  // Also decides which names are valid: Table refuses a map without a count here, so SetUpPlayer
  // can dereference the result unchecked. A new map needs its line here and its name in the
  // option's texts.
  if (map == "Meadow") return 1;
  if (map == "Canyon") return 3;
  if (map == "Ruins") return 7;
  return std::nullopt;
}

OptionTable Table(Options& o) {
  OptionTable t;
  t.Text("--map", "NAME", "a hunt map: Meadow (default), Canyon, Ruins", [&o](const std::string& v) {
    o.MapName = v;
    return HuntPlaysFor(v) ? std::string() : "\"" + v + "\" is not a hunt map (Meadow, Canyon, Ruins)";
  });
  t.Int("--count", "N", "enemies to place (default 20)", [&o](int n) {
     o.Count = n;
     return "";
   }).Int("--seconds", "S", "match seconds to run after the start (default 30)", [&o](int n) {
    o.Seconds = n;
    return "";
  });
  t.Seed(o.Boot.Seed).DataDir(o.Boot.DataDir).Verbose(o.Boot.Verbose);
  return t;
}

// An empty result means the arguments were refused, and the command exits 2 before anything is
// started.
std::optional<Options> Parse(const std::vector<std::string>& argv) {
  Options o;
  CommandArgs args("enemies", argv);
  if (!Table(o).Parse(args)) return std::nullopt;
  return o;
}

// A returning player whose hunt play count makes the match spawn the map.
void SetUpPlayer(const Options& o) {
  PlayerSetup player;
  player.ModePlays = {{Enums::GameMode::Hunt, *HuntPlaysFor(o.MapName)}};
  player.Save = true;
  GameApp::SetUpPlayer(player);
}

// The counters are fed by separate events and need not add up: a blow or a missile may hit nobody.
// Rows are keyed by the enemy's name and start at zero when an event first mentions the kind.
struct KindStats {
  int Placed = 0;
  // A set, so a state entered many times is listed once, and in alphabetical order instead of the
  // order reached.
  std::set<std::string> States;
  int Blows = 0;
  int Missiles = 0;
  int HeroHits = 0;
  int HeroDamage = 0;
  int Deaths = 0;
  int XP = 0;
};

// One enemy's bar: its fill (share of the full bar) after each hit, and at its death.
struct BarLog {
  // `DeathFill` stays empty for an enemy that outlived the run, which is how the report knows to
  // leave out the "died at" part.
  std::string Kind;
  std::vector<float> Fills;
  std::optional<float> DeathFill;
};

// Gives "?" for a null object or one that is no enemy, so a hit on a hero from such a source is
// still counted, in a row of its own.
std::string KindOf(const engine::GameObject* go) {
  const EnemyAI* enemy = go ? go->GetComponent<EnemyAI>() : nullptr;
  return enemy ? enemy->EnemyData().EnemyName : std::string("?");
}

// The enemies of the map's waves, placed round-robin over its areas' spawn points.
int PlaceEnemies(const Options& o, net::NetworkRunner* runner, std::map<std::string, KindStats>& stats) {
  // First pairs spawn points with enemy kinds, then walks those pairs until enough enemies stand.
  // Returns how many were really placed, which is 0 when the game data, the map's geometry or
  // usable points are missing.
  GameDataManager* data = GameDataManager::Instance();
  std::optional<nav::MapGeometry> map = nav::MapGeometry::Load(o.MapName);
  if (!data || !map) return 0;
  // `Enemy` points into the game data's content and is not owned here.
  struct Slot {
    engine::Vector3 Point;
    const SingleEnemyData* Enemy;
  };
  std::vector<Slot> slots;
  const nav::MapPlacement placement = nav::MapPlacement::MatchSpawn();
  for (const auto& area : map->SpawnAreas) {
    const WavesData* waves = data->Content().FindWavesData(area.Waves);
    // Repeats are kept on purpose of the count: a kind listed in several waves takes a larger
    // share of the area's points.
    std::vector<const SingleEnemyData*> kinds;
    if (waves)
      for (const SingleWaveData& wave : waves->SpawnAreaWavesData)
        for (const SingleWaveEnemyData& e : wave.WaveEnemies)
          if (e.EnemyData) kinds.push_back(e.EnemyData);
    // Each area starts again at its first kind: five points and the kinds A and B give A, B, A, B,
    // A. The check for an empty list also keeps the remainder from dividing by zero, so an area
    // without usable waves adds no slots.
    for (size_t i = 0; i < area.SpawnPoints.size() && !kinds.empty(); ++i)
      slots.push_back({placement.ToWorld(area.SpawnPoints[i]), kinds[i % kinds.size()]});
  }
  // The loop below divides by the number of slots, so it must not be reached with none.
  if (slots.empty()) return 0;
  int placed = 0;
  for (int i = 0; i < o.Count; ++i) {
    const Slot& s = slots[static_cast<size_t>(i) % slots.size()];
    // Later rounds stand a little aside so the crowd can seat them.
    const size_t round = static_cast<size_t>(i) / slots.size();
    // With 8 slots, enemy 19 takes slot 3 (19 % 8) in round 2 (19 / 8) and stands 1.2 to the side
    // along x. The first round has no offset.
    const float ring = 0.6f * static_cast<float>(round);
    const engine::Vector3 at = s.Point + engine::Vector3{ring, 0, 0};
    net::NetworkObject* obj = runner->Spawn(s.Enemy->EnemyPrefab, at);
    EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    // A failed spawn or a prefab without the enemy component is passed over without another try,
    // so the total can end below the number asked for.
    if (!enemy) continue;
    enemy->RPC_Init(nullptr, at, 0);
    ++stats[s.Enemy->EnemyName].Placed;
    ++placed;
  }
  return placed;
}

// The order matters. The player is set up before the match is created, because the play count
// picks the map, and the handlers are subscribed before that too, so the start event cannot slip
// by. Enemies are placed only once the match has started.
int RunEnemies(const std::vector<std::string>& args) {
  std::optional<Options> parsed = Parse(args);
  if (!parsed) return 2;
  const Options o = *parsed;
  std::string error;
  if (!GameApp::Boot(o.Boot, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  SetUpPlayer(o);

  MainApp* app = MainApp::Instance();
  bool started = false, ended = false;
  std::map<std::string, KindStats> stats;
  std::vector<std::string> heroLog;
  engine::Subscriptions subs;
  subs += GameManager::OnGameStarted.Subscribe([&] { started = true; });
  subs += GameManager::OnGameEnded.Subscribe([&] { ended = true; });
  // These handlers hear whichever enemies raise the events, not just the ones placed here. The
  // table at the end drops kinds that were neither placed nor hit a hero.
  subs += EnemyAIStateMachine::OnEnemyStateChanged.Subscribe([&](EnemyAIStateMachine* m, Enums::EnemyAIStates s) {
    stats[KindOf(&m->GetGameObject())].States.insert(engine::EnumToString(s));
  });
  subs += EnemyAI::OnEnemyAttacked.Subscribe([&](EnemyAI* e) { ++stats[e->EnemyData().EnemyName].Blows; });
  subs += EnemyAI::OnEnemyMissileFired.Subscribe([&](EnemyAI* e) { ++stats[e->EnemyData().EnemyName].Missiles; });
  // The attacker may be null; KindOf then files the hit under "?".
  subs += EnemyHitOrder::OnHeroHit.Subscribe([&](engine::GameObject*, int damage, net::NetworkObject* attacker) {
    KindStats& k = stats[KindOf(attacker ? &attacker->GetGameObject() : nullptr)];
    ++k.HeroHits;
    k.HeroDamage += damage;
  });
  // XP is added only when the match's rule is to drop XP, so the column stays 0 under other rules.
  // It sums what the dead enemies were worth, not what heroes collected.
  subs += EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform* t, Player*, bool) {
    KindStats& k = stats[KindOf(&t->GetGameObject())];
    ++k.Deaths;
    if (EnemyController* c = EnemyController::Instance())
      if (c->EnemyRewardOnDeath() == Enums::EnemyRewardTypes::XP)
        if (auto* life = t->GetGameObject().GetComponent<EnemyAILifeController>()) k.XP += life->GetEnemyXP();
  });
  // Keyed by network object id, so two enemies of one kind keep separate logs.
  std::map<uint32_t, BarLog> bars;
  subs += EnemyAIHealhBar::OnLifeAnimated.Subscribe([&](EnemyAIHealhBar* bar, const LifeBarView& v) {
    // The bar sits below its enemy in the object tree, so the search goes upwards. Without a
    // network object there is no id to file the fill under.
    EnemyAI* enemy = bar->GetComponentInParent<EnemyAI>();
    if (!enemy || !enemy->Object()) return;
    BarLog& log = bars[enemy->Object()->Id().Raw];
    log.Kind = enemy->EnemyData().EnemyName;
    log.Fills.push_back(v.Fill);
  });
  // A second handler for the same event, kept apart because it gives up when the bar is missing,
  // while the death itself must still be counted above. An enemy that dies without an animated hit
  // gets its log entry here and prints as "hits none".
  subs += EnemyAI::OnEnemyDead.Subscribe([&](engine::Transform* t, Player*, bool) {
    auto* life = t->GetGameObject().GetComponent<EnemyAILifeController>();
    EnemyAIHealhBar* bar = life ? life->GetEnemyHealBar() : nullptr;
    net::NetworkObject* obj = t->GetGameObject().GetComponent<net::NetworkObject>();
    if (!bar || !obj) return;
    BarLog& log = bars[obj->Id().Raw];
    log.Kind = KindOf(&t->GetGameObject());
    log.DeathFill = bar->State().Fill;
  });
  // Collected now and printed after the tables, so the lines do not break into the report.
  subs += PlayerLifeController::OnHeroDead.Subscribe([&](Player* hero) {
    heroLog.push_back(fmt::format("  [{:7.2f} s] {} died", engine::Time::GameTime(), hero->GetPlayerName()));
  });

  app->SetCurrentGameMode(Enums::GameMode::Hunt);
  app->StartCreateGame();
  // A vanished runner ends the wait early, since the match can then no longer start. The wait can
  // therefore end without a start, and the check below has to look at all three conditions.
  engine::Engine::RunUntil([&] { return started || !app->NetworkRunner(); }, 30);
  net::NetworkRunner* runner = app->NetworkRunner();
  const Map* map = MapManager::Instance() ? MapManager::Instance()->SpawnedMap() : nullptr;
  if (!started || !runner || !map) {
    std::printf("The hunt match did not start (started %d, runner %d, map %d); no enemies placed\n", started,
                runner != nullptr, map != nullptr);
    GameApp::Shutdown();
    return 1;
  }
  EnemyController* rules = EnemyController::Instance();
  std::printf("Map: %s; enemies start %s and drop %s\n", map->MapName.c_str(),
              rules ? engine::EnumToString(rules->DefaultState).c_str() : "Idle",
              rules ? engine::EnumToString(rules->RewardOnDeath).c_str() : "None");
  std::printf("Heroes:\n");
  // Gathered once and used again for the closing list, so both lists show the same heroes in the
  // same order. The Player objects have to last through the run.
  std::vector<Player*> heroes;
  if (GameManager* gm = GameManager::Instance())
    for (const auto& [participant, ref] : gm->PlayerDictionary)
      if (participant && participant->GetPlayer()) heroes.push_back(participant->GetPlayer());
  for (Player* hero : heroes) {
    const engine::Vector3 p = hero->PlayerTransform().GetPosition();
    auto* life = hero->GetGameObject().GetComponent<PlayerLifeController>();
    std::printf("  \"%s\" %s at (%.1f, %.1f), life %.0f\n", hero->GetPlayerName().c_str(),
                engine::EnumToString(hero->CharacterType()).c_str(), p.x, p.z, life ? life->CurrentLife() : 0.0f);
  }
  const int placed = PlaceEnemies(o, runner, stats);
  std::printf("Placed %d of %d enemies at the map's spawn-area points (level 0)\n", placed, o.Count);
  // The time is measured, not assumed: with 30 seconds asked for and the match over after 12.4,
  // the report says "After 12.4 s (the match ended)".
  const double startTime = engine::Time::GameTime();
  engine::Engine::RunUntil([&] { return ended; }, o.Seconds);
  std::printf("After %.1f s%s:\n", engine::Time::GameTime() - startTime, ended ? " (the match ended)" : "");
  std::printf("  %-8s %6s %6s %8s %6s %10s %6s %4s  states reached\n", "kind", "placed", "blows", "missiles", "hits",
              "damage", "deaths", "XP");
  for (const auto& [kind, k] : stats) {
    if (k.Placed == 0 && k.HeroHits == 0) continue;
    std::string states;
    for (const std::string& s : k.States) states += (states.empty() ? "" : ", ") + s;
    std::printf("  %-8s %6d %6d %8d %6d %10d %6d %4d  %s\n", kind.c_str(), k.Placed, k.Blows, k.Missiles, k.HeroHits,
                k.HeroDamage, k.Deaths, k.XP, states.c_str());
  }
  std::printf("Enemy bars (fill after each hit; at death):\n");
  if (bars.empty()) std::printf("  no enemy was hit\n");
  for (const auto& [id, log] : bars) {
    // Each fill brings its own leading space, which is why the format has none after "hits". Fills
    // of 0.75 and 0.5 and a death at 0 print as "hits 0.75 0.50; died at 0.00".
    std::string fills;
    for (float f : log.Fills) fills += fmt::format(" {:.2f}", f);
    std::printf("  %s #%u: hits%s%s\n", log.Kind.c_str(), id, fills.empty() ? " none" : fills.c_str(),
                log.DeathFill ? fmt::format("; died at {:.2f}", *log.DeathFill).c_str() : "");
  }
  std::printf("Heroes after the run:\n");
  // A hero lacking one of the components prints zeros for it instead of ending the report.
  for (Player* hero : heroes) {
    auto* life = hero->GetGameObject().GetComponent<PlayerLifeController>();
    auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>();
    std::printf("  \"%s\": life %.0f of %.0f, %s, XP %d\n", hero->GetPlayerName().c_str(),
                life ? life->CurrentLife() : 0.0f, life ? life->MaxLife() : 0.0f, hero->IsDead() ? "dead" : "alive",
                xp ? xp->TotalXP() : 0);
  }
  for (const std::string& line : heroLog) std::printf("%s\n", line.c_str());
  if (GameManager* gm = GameManager::Instance()) gm->DisconnectPlayer();
  // Gives the disconnect a second of engine time to run its course before the app is shut down.
  engine::Engine::StepSeconds(1);
  // Pushes the report out first, so it is not held in the buffer during the shutdown.
  std::fflush(stdout);
  GameApp::Shutdown();
  return 0;
}

}  // namespace

GAME_COMMAND("enemies", (UsageOf<Options, Table>), RunEnemies);

// What `game match` shows of the spawn areas: the areas placed, each enemy an area places, each
// wave advance, each kill (kind, level, killer), the co-op cleared areas and coin shares, the
// survive waves; at the end each area's state and each hero's kills and coins.
#include <cstdio>
#include <map>
#include <string>

#include <fmt/format.h>

#include "MatchWatch.h"
#include "ai/enemy/EnemyAI.h"
#include "common/CharacterData.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/WaveHooks.h"
#include "match/spawning/EnemyController.h"
#include "match/spawning/EnemySpawnAreaBase.h"
#include "platform/engine/Json.h"

namespace {

// Turns static events of the enemy controller, spawn areas, enemies and wave hooks into log lines,
// and keeps a text summary of areas and heroes for the end. Handlers for placements, wave advances
// and kills set one shared flag. Frame then rebuilds the summary at most once per frame, however
// many events came in. Report prints the stored strings and reads no game object, so it works
// after the match objects are gone.
std::string HeroName(Player* hero) {
  if (!hero) return "no hero";
  const CharacterData* character = hero->GetCharacterData();
  return fmt::format("{} \"{}\"", character ? character->CharacterName : std::string("?"), hero->GetPlayerName());
}

// An enemy whose data has no name is shown by the text of its type. A null enemy gives "?", which
// the kill handler relies on.
std::string EnemyName(EnemyAI* enemy) {
  if (!enemy) return "?";
  return enemy->EnemyData().EnemyName.empty() ? engine::EnumToString(enemy->EnemyData().EnemyType)
                                              : enemy->EnemyData().EnemyName;
}

// Kept per area name, so areas must have distinct names for Placed to belong to one area.
struct AreaTally {
  std::string Kind;
  int Placed = 0;
};

class SpawningWatch : public MatchWatch {
 public:
  // The handlers hold run.Log by reference and some hold this, so both must outlive the
  // subscriptions.
  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    MatchLog& log = run.Log;
    subs += EnemyController::OnSpawnAreasPlaced.Subscribe([&log](EnemyController* controller) {
      // Areas that cannot spawn are listed too and marked as such; the closing line gives the
      // controller's own count.
      for (EnemySpawnAreaBase* area : EnemySpawnAreaBase::AllAreas())
        log.Add(fmt::format("spawn area {} ({}, {} points, {} waves){}", area->AreaName(), area->KindName(),
                            area->SpawnPositions().size(), area->WaveCount(),
                            area->IsUsable() ? "" : ": cannot spawn"));
      log.Add(fmt::format("{} spawn areas can spawn", controller->AreaCount()));
    });
    subs += EnemySpawnAreaBase::OnAreaEnemySpawned.Subscribe([this, &log](EnemySpawnAreaBase* area, EnemyAI* enemy) {
      _changed = true;
      // The first placement in an area creates its tally with Placed at 0.
      AreaTally& t = _areas[area->AreaName()];
      t.Kind = area->KindName();
      t.Placed += 1;
      const engine::Vector3 p = enemy->GetTransform().GetPosition();
      log.Add(fmt::format("area {}: {} level {} placed at ({:.1f}, {:.1f}); {} counted", area->AreaName(),
                          EnemyName(enemy), static_cast<int>(enemy->EnemyLevel), p.x, p.z,
                          area->CurrentEnemyCountOnArea()));
    });
    subs += EnemySpawnAreaBase::OnAreaWaveAdvanced.Subscribe([this, &log](EnemySpawnAreaBase* area) {
      _changed = true;
      // CurrentWave() counts from 0, so the first of three waves is logged as "wave 1 of 3".
      log.Add(fmt::format("area {}: wave {} of {}, enemy level {}", area->AreaName(), area->CurrentWave() + 1,
                          area->WaveCount(), area->WaveAfterLastWave()));
    });
    subs += EnemyAI::OnEnemyDead.Subscribe([this, &log](engine::Transform* t, Player* killer, bool boss) {
      _changed = true;
      // The event carries a transform, so the enemy is looked up on its object. Without one the
      // line still appears, with "?" and level 0.
      EnemyAI* enemy = t ? t->GetGameObject().GetComponent<EnemyAI>() : nullptr;
      // A death without a killer is logged as "no hero" and counts for nobody.
      if (killer) _kills[killer] += 1;
      log.Add(fmt::format("{}{} level {} killed by {}", boss ? "mini boss " : "", EnemyName(enemy),
                          enemy ? static_cast<int>(enemy->EnemyLevel) : 0, HeroName(killer)));
    });
    subs += EnemyController::OnAreaCleared.Subscribe([&log](int cleared, int areas) {
      log.Add(fmt::format("co-op: area cleared, {} of {}", cleared, areas));
      // With 3 areas, the third clear logs "3 of 3" and then this line.
      if (cleared >= areas) log.Add("co-op: every area is clear, the wave is over");
    });
    subs += EnemyController::OnCoinsShared.Subscribe([&log](Player* hero, int share, int bonus) {
      log.Add(
          fmt::format("co-op: {} gets {} coins left on the map and {} from boosters", HeroName(hero), share, bonus));
    });
    subs += WaveHooks::OnSurviveNextWave.Subscribe(
        [&log](int wave) { log.Add(fmt::format("survive: next wave (area wave {})", wave + 1)); });
  }

  // A match the clock does not end is left without its Ended: the state is kept after each change.
  void Frame(MatchRun& run) override {
    if (!_changed) return;
    // Cleared before the snapshot, so several events in one frame cost one rebuild.
    _changed = false;
    Snapshot(run);
  }
  // Does not look at _changed: coin shares and survive waves do not set it, so this picks up what
  // they altered since the last snapshot.
  void Ended(MatchRun& run) override { Snapshot(run); }

  // Rebuilds both lists from nothing, so a repeated call replaces lines instead of adding to them.
  void Snapshot(MatchRun& run) {
    _summary.clear();
    _heroes.clear();
    for (EnemySpawnAreaBase* area : EnemySpawnAreaBase::AllAreas())
      _summary.push_back(fmt::format(
          "  {} ({}): wave {} of {}, enemy level {}, {} placed, {} killed, {} counted ({} behind the effect)",
          area->AreaName(), area->KindName(), area->CurrentWave() + 1, area->WaveCount(), area->WaveAfterLastWave(),
          _areas[area->AreaName()].Placed, area->TotalKilledEnemiesOnArea(), area->CurrentEnemyCountOnArea(),
          area->PendingSpawnCount()));
    // Without a game manager the area lines are still kept and the hero lines stay empty.
    if (GameManager* gm = run.Game)
      for (const auto& [participant, ref] : gm->PlayerDictionary) {
        Player* hero = participant ? participant->GetPlayer() : nullptr;
        // A participant whose hero does not exist at this moment gets no line in this snapshot.
        if (!hero) continue;
        PlayerXPController* xp = hero->PlayerXPController();
        _heroes.push_back(
            fmt::format("  {}: {} kills, {} coins", HeroName(hero), _kills[hero], xp ? xp->GetPlayerCoin() : 0));
      }
  }

  void Report(MatchRun&) override {
    if (!_summary.empty()) {
      std::printf("Spawn areas at the end:\n");
      for (const auto& l : _summary) std::printf("%s\n", l.c_str());
    }
    if (!_heroes.empty()) {
      std::printf("Kills and coins per hero:\n");
      for (const auto& l : _heroes) std::printf("%s\n", l.c_str());
    }
  }

 private:
  std::map<std::string, AreaTally> _areas;
  // The pointers serve as keys and are not followed from here, so an entry may outlast its hero.
  std::map<Player*, int> _kills;
  std::vector<std::string> _summary;
  std::vector<std::string> _heroes;
  // Starts true so that the first frame takes a snapshot even if no event has come.
  bool _changed = true;
};

}  // namespace

MATCH_WATCH("spawning", 10, SpawningWatch);

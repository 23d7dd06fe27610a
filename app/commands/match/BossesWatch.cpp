// What `game match` prints of the bosses and the modes: boss warnings, spawns, killers and rewards,
// aura switches and steps, blocker phases, cash pickups and who took them, survive waves and
// earnings, heal areas, chickens, the co-op king, wave rewards, countdowns and boosters; then each
// hero's dollars by source, the match's credit with its match id and the wallet before and after.
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "GameApp.h"
#include "MatchWatch.h"
#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "ai/enemy/EnemyAreaLifeLeechAttack.h"
#include "ai/enemy/EnemyAttackBlocker.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerXPController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/modes/CoopGameManager.h"
#include "match/modes/FireBounds.h"
#include "match/modes/SurviveGameManager.h"
#include "match/spawning/AICashRewardController.h"
#include "match/spawning/InGameCashRewardManager.h"
#include "match/spawning/MiniBossController.h"
#include "match/spawning/TreasureChickenController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"
#include "records/CloudSaveController.h"
#include "records/USDCloudSaveController.h"

namespace {

// Null is a normal input here, since a boss or chicken can die without a killer, and it still
// gives a printable name.
std::string Name(Player* hero) { return hero ? hero->GetPlayerName() : std::string("nobody"); }

// Gives null for a missing object, for one that is no longer valid and for one without a Player
// component, so callers have a single case to check.
Player* HeroOf(net::NetworkObject* obj) {
  return obj && obj->IsValid() ? obj->GetGameObject().GetComponent<Player>() : nullptr;
}

std::string BossName(EnemyAI* boss) { return boss ? boss->EnemyData().EnemyName : std::string("?"); }

// Also gives 0 when the save controller or its USD part does not exist, so a printed zero does not
// prove an empty wallet.
float Wallet() {
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->USDDataController ? hub->USDDataController->USDData.Data : 0.0f;
}

// One hero's dollars as added up from events, by source. The total printed beside them is read
// from PlayerXPController instead and is not the sum of these four.
struct Dollars {
  float Boss = 0, Chicken = 0, Aura = 0, Pickups = 0;
};

class BossesWatch : public MatchWatch {
 public:
  void Subscribe(MatchRun& run, engine::Subscriptions& subs) override {
    // The handlers below keep a reference to this log, so the run has to outlive the
    // subscriptions.
    MatchLog& log = run.Log;
    // Read before any handler is attached, so it is the balance from before this match's credit.
    _walletBefore = Wallet();
    subs += MiniBossController::OnIncomingBoss.Subscribe(
        [&log](int s) { log.Add(fmt::format("boss warning: a boss in {} s", s)); });
    subs += MiniBossController::OnBossSpawning.Subscribe(
        [&log](int index) { log.Add(fmt::format("boss {} effect", index)); });
    // Each lookup has its own fallback, so a spawn is logged even if the boss, its life controller
    // or the boss controller is missing: the name becomes "?" and the numbers 0.
    subs += MiniBossController::OnMiniBossSpawned.Subscribe([&log](engine::Transform* t) {
      EnemyAI* boss = t ? t->GetGameObject().GetComponent<EnemyAI>() : nullptr;
      MiniBossController* bosses = MiniBossController::Instance();
      log.Add(fmt::format("boss {} spawned (boss {} of the match, life {})", BossName(boss),
                          bosses ? bosses->TotalSpawnedBossCount() : 0,
                          boss && boss->LifeController ? boss->LifeController->EnemyMaxLife() : 0));
    });
    subs += MiniBossController::OnMiniBossKilled.Subscribe([this, &log](Player* killer, float usd) {
      // The amount is logged even without a killer, as in "boss killed by nobody: 0.500 USD to
      // nobody", but it is booked only when there is a hero to book it to.
      log.Add(fmt::format("boss killed by {}: {:.3f} USD{}", Name(killer), usd, killer ? "" : " to nobody"));
      if (killer) _dollars[killer].Boss += usd;
    });
    subs += EnemyAreaLifeLeechAttack::OnAuraSwitched.Subscribe(
        [&log](EnemyAI* boss, bool on) { log.Add(fmt::format("aura of {} {}", BossName(boss), on ? "on" : "off")); });
    subs += EnemyAreaLifeLeechAttack::OnLifeStep.Subscribe(
        [this, &log](EnemyAI* boss, EnemyAreaLifeLeechAttack::StepKind kind, int step, Player* hero) {
          // A step that is neither damage nor trophy is named cash. Only cash steps name a hero in
          // the log.
          const char* what = kind == EnemyAreaLifeLeechAttack::StepKind::Damage   ? "damage +"
                             : kind == EnemyAreaLifeLeechAttack::StepKind::Trophy ? "trophy"
                                                                                  : "cash";
          log.Add(fmt::format("aura step of {}: {} #{}{}", BossName(boss), what, step,
                              kind == EnemyAreaLifeLeechAttack::StepKind::Cash ? " to " + Name(hero) : ""));
          // The event carries no amount, so each cash step is booked as a fixed 0.01 USD; three
          // steps for one hero make 0.03.
          if (kind == EnemyAreaLifeLeechAttack::StepKind::Cash && hero) _dollars[hero].Aura += 0.01f;
        });
    subs += EnemyAttackBlocker::OnPhaseChanged.Subscribe([&log](EnemyAI* boss, bool attack) {
      log.Add(fmt::format("{} enters its {} phase", BossName(boss), attack ? "attack" : "idle"));
    });
    subs += InGameCashRewardManager::OnIncomingCashReward.Subscribe(
        [&log](int s) { log.Add(fmt::format("cash warning: a pickup in {} s", s)); });
    subs += InGameCashRewardManager::OnCashRewardSpawned.Subscribe([this, &log](engine::Transform* t) {
      // A new pickup re-arms the bot message below, which is logged at most once per pickup.
      _raced = false;
      if (t) log.Add(fmt::format("cash pickup placed at ({:.1f}, {:.1f})", t->GetPosition().x, t->GetPosition().z));
    });
    // Only logs. The dollars are added in the OnCashRewardCollected handler that follows, so one
    // pickup raising both events is not booked twice.
    subs += InGameCashRewardManager::OnCashRewardTaken.Subscribe([&log](net::NetworkObject* hero, float usd) {
      log.Add(fmt::format("cash pickup taken by {}: {:.3f} USD", Name(HeroOf(hero)), usd));
    });
    subs += PlayerXPController::OnCashRewardCollected.Subscribe([this](net::NetworkObject* hero, float usd) {
      if (Player* p = HeroOf(hero)) _dollars[p].Pickups += usd;
    });
    subs += AICashRewardController::OnBotSentForCash.Subscribe([this, &log](engine::Transform*) {
      // Several bots may be sent after the same pickup; only the first gets a line until the next
      // pickup is placed.
      if (_raced) return;
      _raced = true;
      log.Add("a bot is sent after the cash pickup");
    });
    // The event's own argument is ignored: the wave number and both reward amounts are read from
    // the manager, and nothing is logged if it no longer exists.
    subs += SurviveGameManager::OnWaveEnded.Subscribe([&log](int) {
      SurviveGameManager* survive = SurviveGameManager::Instance();
      if (!survive) return;
      log.Add(fmt::format("survive wave {} ended: {} trophies, {} battle tokens so far", survive->CurrentWave(),
                          survive->GetCurrentRecord(Enums::RewardType::Trophy).amount,
                          survive->GetCurrentRecord(Enums::RewardType::BattleToken).amount));
    });
    subs += SurviveGameManager::OnHealAreaSpawned.Subscribe(
        [&log](engine::Vector3 p) { log.Add(fmt::format("heal area at ({:.1f}, {:.1f})", p.x, p.z)); });
    // Counted by name rather than by pointer, so Report can print the burns without touching a
    // hero.
    subs += FireBounds::OnHeroBurnt.Subscribe([this](Player* hero) { ++_burns[Name(hero)]; });
    subs += TreasureChickenController::OnChickenSpawned.Subscribe([&log](engine::Transform* t) {
      if (t) log.Add(fmt::format("treasure chicken at ({:.1f}, {:.1f})", t->GetPosition().x, t->GetPosition().z));
    });
    subs += EnemyAI::OnTreasureKilled.Subscribe([this, &log](EnemyAI*, Player* hero, float usd) {
      log.Add(fmt::format("treasure chicken killed by {}: {:.3f} USD", Name(hero), usd));
      // Booked without a null check, unlike the boss reward. A null hero's sum goes under the null
      // key, which TakeTotals does not read because it looks up existing heroes only.
      _dollars[hero].Chicken += usd;
    });
    subs += CoopGameManager::OnKingSpawned.Subscribe([&log](engine::Transform* t) {
      if (t) log.Add(fmt::format("king placed at ({:.1f}, {:.1f})", t->GetPosition().x, t->GetPosition().z));
    });
    subs += CoopGameManager::OnWaveRewarded.Subscribe(
        [&log](Player* hero, int wave) { log.Add(fmt::format("wave {} reward for {}", wave, Name(hero))); });
    subs +=
        CoopGameManager::OnNextWaveCountdown.Subscribe([&log](int s) { log.Add(fmt::format("next wave in {}", s)); });
    subs += CoopGameManager::OnBoosterBought.Subscribe([&log](Player* hero, Enums::CoopBoosterTypes type, int price) {
      log.Add(fmt::format("{} bought {} for {} coins", Name(hero), engine::EnumToString(type), price));
    });
    subs += PlayerSorroundingController::OnHealItemCollected.Subscribe(
        [&log](Player* hero, int heal) { log.Add(fmt::format("{} picked up a heal item: +{}", Name(hero), heal)); });
    subs += GameManager::OnMatchUSDRewarded.Subscribe([this, &log](float amount, const std::string& matchId) {
      // The totals are taken at the moment of the credit, while the heroes can still be read.
      TakeTotals();
      _credited = true;
      _credit = amount;
      _matchId = matchId;
      log.Add(fmt::format("match dollars sent: {:.4f} USD for match {}", amount, matchId));
    });
    subs += CloudSaveController::OnUSDDataUpdated.Subscribe([this] {
      // Updates that arrive before the credit are ignored, so _walletRead means that the USD data
      // was updated after the match dollars were sent.
      if (_credited) _walletRead = true;
    });
  }

  void Ended(MatchRun&) override { TakeTotals(); }
  void Frame(MatchRun&) override {
    // The counter is raised first, so snapshots fall on frames 30, 60, 90 and so on. They leave
    // recent totals to print if the heroes are gone before the match's end is handled.
    if (++_frames % 30 == 0) TakeTotals();
  }

  // While the heroes are still there: their dollar totals by source.
  void TakeTotals() {
    GameManager* gm = GameManager::Instance();
    // Must come before the clear: with no manager or no players left, the last good snapshot is
    // kept instead of being replaced by an empty one.
    if (!gm || gm->PlayerDictionary.size() == 0) return;
    _totals.clear();
    for (const auto& [participant, ref] : gm->PlayerDictionary) {
      Player* hero = participant ? participant->GetPlayer() : nullptr;
      // A participant without a hero is left out of this snapshot.
      if (!hero) continue;
      auto* xp = hero->GetGameObject().GetComponent<PlayerXPController>();
      // Name, split and total are copied, so the snapshot stays usable after the hero is
      // destroyed. A hero who earned nothing gets a zeroed split from the map lookup.
      _totals.emplace_back(Name(hero), _dollars[hero], xp ? xp->GetPlayerUSDIncome() : 0.0f);
    }
  }

  void Report(MatchRun&) override {
    // The credit comes back through an asynchronous update, so the application is pumped until
    // _walletRead is set or the limit of 10 is reached. This has to happen before Wallet() is
    // called below; without a credit there is nothing to wait for.
    if (_credited) GameApp::Pump([this] { return _walletRead; }, 10);
    std::printf("Bosses and modes:\n");
    for (const auto& [name, d, total] : _totals)
      std::printf("  %s: %.4f USD (bosses %.4f, chickens %.4f, aura %.4f, pickups %.4f)\n", name.c_str(), total, d.Boss,
                  d.Chicken, d.Aura, d.Pickups);
    for (const auto& [hero, n] : _burns) std::printf("  %s burnt %d times in fire zones\n", hero.c_str(), n);
    if (_credited)
      std::printf("  credit: %.4f USD for match %s\n", _credit, _matchId.c_str());
    else
      std::printf("  credit: none (no local hero or no dollars)\n");
    // The second balance is read now. If the wait ended without an update, the line says so,
    // because the balance may not yet include the credit.
    std::printf("  wallet: %.4f USD before, %.4f USD after%s\n", _walletBefore, Wallet(),
                _credited && !_walletRead ? " (not read back yet)" : "");
  }

 private:
  // The pointers serve only as keys and are never followed from here; heroes are reached through
  // the events and the player dictionary.
  std::map<Player*, Dollars> _dollars;
  std::map<std::string, int> _burns;
  // The latest snapshot: name, dollars by source and total income. Each TakeTotals that finds
  // players rebuilds it.
  std::vector<std::tuple<std::string, Dollars, float>> _totals;
  int _frames = 0;
  // True once a bot has been logged for the current pickup.
  bool _raced = false;
  bool _credited = false;
  // Can become true only after _credited.
  bool _walletRead = false;
  float _credit = 0;
  float _walletBefore = 0;
  std::string _matchId;
};

}  // namespace

MATCH_WATCH("bosses", 40, BossesWatch);

// What the local hero's kind keeps beyond its hits in `game match`: its orbiting skulls, summons,
// special volleys, rage stacks and marks. On request the driver places what no match places: a
// turret at the local hero's spawn position (--turret) and a shadow follower on the first bot's
// hero (--shadow); the report gives the turret's shots and kills and the follower's distance.
#include <algorithm>
#include <cstdio>
#include <string>

#include "MatchWatch.h"
#include "ai/bots/AIPlayerShadow.h"
#include "ai/bots/AIStateMachine.h"
#include "heroes/Player.h"
#include "heroes/attacks/BasicTurret.h"
#include "heroes/attacks/BasicTurretMissile.h"
#include "heroes/attacks/CaptainHookAttackController.h"
#include "heroes/attacks/MigmarAttackController.h"
#include "heroes/attacks/NecroAttackEnded.h"
#include "heroes/attacks/NoirsanAttackController.h"
#include "heroes/attacks/SkullMasterAttackController.h"
#include "match/MainApp.h"
#include "platform/engine/Debug.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

namespace {

// Samples the local hero's special attack state every frame and keeps totals or peaks for the
// report. The hero's attack component decides which one line about it is printed. Two options add
// a turret and a shadow follower when the match starts; their figures are sampled in the same
// Frame. Everything Report needs is copied into plain fields, so it does not touch the hero,
// turret or follower.
class SummonsWatch : public MatchWatch {
 public:
  void Options(OptionTable& table) override {
    // The switches just set flags here; Started acts on them, once there is a runner to spawn
    // with.
    table.Flag("--turret", "a turret at the local hero's spawn position", [this] { _placeTurret = true; })
        .Flag("--shadow", "the first bot's hero follows the local hero (shadow follower)",
              [this] { _placeShadow = true; });
  }

  void Subscribe(MatchRun& /*run*/, engine::Subscriptions& subs) override {
    // The event passes no turret, so each turret kill in the match is counted.
    subs += BasicTurretMissile::OnTurretKill.Subscribe([this] { ++_turretKills; });
  }

  void Started(MatchRun& run) override {
    // Must come before the turret is placed, since it fills _localSpawn and _local.
    FindLocal(run);
    net::NetworkRunner* runner = run.App ? run.App->NetworkRunner() : nullptr;
    // Without a runner neither extra is placed, and the report says so for each one requested.
    if (!runner) return;
    if (_placeTurret && _local) {
      // Spawn can give no object, and the object may lack the component; both end as "not placed"
      // with an error in the log.
      net::NetworkObject* obj = runner->Spawn("BasicTurret", _localSpawn);
      _turret = obj ? obj->GetGameObject().GetComponent<BasicTurret>() : nullptr;
      // Kept apart from _turret so the report can still say "placed" after the turret is gone.
      _turretPlaced = _turret != nullptr;
      if (!_turret) engine::Debug::LogError("game match: the turret template \"BasicTurret\" is missing");
    }
    if (_placeShadow)
      for (net::NetworkObject* obj : runner->SpawnedObjects()) {
        Player* hero = obj->GetGameObject().GetComponent<Player>();
        // Objects that are not heroes, and heroes of real players, are passed over; the loop ends
        // at the first bot's hero.
        if (!hero || hero->IsRealPlayer()) continue;
        // The follower drives this hero alone: the bot's own machine would steer it too.
        if (auto* brain = obj->GetGameObject().GetComponent<AIStateMachine>()) brain->SetEnabled(false);
        _shadow = obj->GetGameObject().AddComponent<AIPlayerShadow>();
        // The match has started already: the follower takes it up at once.
        _shadow->GameStarted();
        // Copied now for the report. An empty name there means that no bot was found.
        _shadowName = hero->GetGameObject().GetName();
        break;
      }
  }

  void Frame(MatchRun& run) override {
    // Repeated each frame because the hero may not exist yet when the match starts; once found,
    // the call returns at once.
    FindLocal(run);
    WatchKept();
    if (AIPlayerShadow* shadow = _shadow.Get()) {
      const float d = shadow->DistanceToTarget();
      // A negative distance means no target, and such frames are left out of the mean. Distances
      // 2, -1, 4 give a sum of 6 over 2 frames: mean 3, most 4, last 4.
      if (d >= 0) {
        _followerSum += d;
        ++_followerFrames;
        _followerMost = std::max(_followerMost, d);
        _followerLast = d;
      }
    }
    // Copied while the turret exists, so the last count survives it.
    if (BasicTurret* turret = _turret.Get()) _turretShots = turret->Shots();
  }
  void Ended(MatchRun& run) override {
    FindLocal(run);
    // One more reading for hero values that changed after the last Frame. The follower and turret
    // figures stay as Frame left them.
    WatchKept();
  }

  void Report(MatchRun& /*run*/) override {
    // Kind stays Plain, and prints nothing, when the hero has none of the five components or was
    // never found.
    switch (_kind) {
      case Kind::Skulls:
        std::printf("Skulls orbiting the local hero: %d\n", _skulls);
        break;
      case Kind::Summons:
        std::printf("Summons of the local hero: raised %d, most alive at once %d\n", _summonsRaised, _mostSummons);
        break;
      case Kind::Hooks:
        std::printf("Special volleys of the local hero: %d\n", _specialVolleys);
        break;
      case Kind::Rage:
        std::printf("Most rage stacks of the local hero: %g\n", _mostRage);
        break;
      case Kind::Marks:
        std::printf("Marks of the local hero: enemies marked %d, most stacks on a mark %d\n", _marks, _mostMarkStacks);
        break;
      case Kind::Plain:
        break;
    }
    if (_placeTurret)
      std::printf("Turret at the local hero's spawn position: %s, shots %d, kills %d\n",
                  _turretPlaced ? "placed" : "not placed", _turretShots, _turretKills);
    if (_placeShadow) {
      // Zero frames is handled first, which also keeps the mean below from dividing by zero.
      if (_followerFrames == 0)
        std::printf("Shadow follower: %s\n", _shadowName.empty() ? "no bot in this match" : "never had a target");
      else
        std::printf("Shadow follower (%s): distance to the local hero mean %.2f, most %.2f, last %.2f\n",
                    _shadowName.c_str(), _followerSum / _followerFrames, _followerMost, _followerLast);
    }
  }

 private:
  enum class Kind { Plain, Skulls, Summons, Hooks, Rage, Marks };

  // Looks for the hero until it is found, then latches it. The position is read at that first
  // sighting, so it is the spawn position as long as the hero has not moved before then.
  void FindLocal(MatchRun& run) {
    if (_local || !run.App) return;
    Player* local = run.App->GetPlayer(net::PlayerRef::None());
    // A player without its network object is not taken yet; a later call tries again.
    if (!local || !local->Object()) return;
    _local = local;
    _localSpawn = local->GetTransform().GetPosition();
    engine::GameObject& go = local->GetGameObject();
    // These checks are independent, so if a hero had several of the components the last match
    // would decide the kind.
    if (go.GetComponent<SkullMasterAttackController>()) _kind = Kind::Skulls;
    if (go.GetComponent<NecroAttackEnded>()) _kind = Kind::Summons;
    if (go.GetComponent<CaptainHookAttackController>()) _kind = Kind::Hooks;
    if (go.GetComponent<MigmarAttackController>()) _kind = Kind::Rage;
    if (go.GetComponent<NoirsanAttackController>()) _kind = Kind::Marks;
  }

  void WatchKept() {
    Player* local = _local.Get();
    // The attack values are read only from a hero that is spawned on the network; otherwise the
    // last values stay.
    if (!local || !local->IsSpawned()) return;
    engine::GameObject& go = local->GetGameObject();
    if (auto* skulls = go.GetComponent<SkullMasterAttackController>()) _skulls = skulls->TotalSkulls();
    if (auto* necro = go.GetComponent<NecroAttackEnded>()) {
      // The raised count is taken as it stands, while the number alive rises and falls and so is
      // kept as a peak.
      _summonsRaised = necro->SummonsRaised();
      _mostSummons = std::max(_mostSummons, necro->SummonCount());
    }
    if (auto* hook = go.GetComponent<CaptainHookAttackController>()) _specialVolleys = hook->SpecialVolleys();
    if (auto* rage = go.GetComponent<MigmarAttackController>()) _mostRage = std::max(_mostRage, rage->Stacks());
    if (auto* marks = go.GetComponent<NoirsanAttackController>()) {
      net::NetworkObject* marked = marks->TargetEnemy();
      const uint64_t id = marked ? marked->Id().Raw : 0;
      // Counts each change to a marked enemy. The ids 0, 7, 7, 9, 0, 7 over six frames give 3
      // marks: 7, 9 and 7 again, because the unmarked frame reset _markedId.
      if (id != 0 && id != _markedId) ++_marks;
      _markedId = id;
      _mostMarkStacks = std::max(_mostMarkStacks, marks->DamageCount());
    }
  }

  Kind _kind = Kind::Plain;
  engine::Ref<Player> _local;
  engine::Vector3 _localSpawn{};
  int _skulls = 0;
  int _summonsRaised = 0;
  int _mostSummons = 0;
  int _specialVolleys = 0;
  float _mostRage = 0;
  int _marks = 0;
  int _mostMarkStacks = 0;
  uint64_t _markedId = 0;
  bool _placeTurret = false;
  bool _placeShadow = false;
  bool _turretPlaced = false;
  engine::Ref<BasicTurret> _turret;
  int _turretShots = 0;
  int _turretKills = 0;
  engine::Ref<AIPlayerShadow> _shadow;
  std::string _shadowName;
  // A double, since a float would lose precision when small distances are added over many frames.
  double _followerSum = 0;
  int _followerFrames = 0;
  float _followerMost = 0;
  float _followerLast = 0;
};

}  // namespace

MATCH_WATCH("summons", 31, SummonsWatch);

/*
 * Steers the local hero by feeding a private bot state machine's walking orders into the on-screen
 * joystick. Each Update works the wheel, attaches a fresh machine when the hero changes, lets
 * Choose or ChooseCash pick a target, and ends in Drive. The machine answers through
 * SetMoveDirection, SetDestination and Stop, which merely store its wishes; Drive turns them into
 * a path and a stick direction, unless Dodge replaces the destination for a moment. Targets come
 * from spawn events and are held as references that are checked before use, since a pickup or an
 * enemy can vanish at any time.
 */
#include "match/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ai/bots/AICollectStarState.h"
#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AIReturnBaseState.h"
#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/AIWaitState.h"
#include "ai/bots/IBotMatchRules.h"
#include "ai/enemy/EnemyAI.h"
#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "heroes/InputHandler.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchHudEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/LayerMask.h"
#include "progression/GromWheel.h"

Autopilot* Autopilot::CreateDefault() { return engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>(); }

void Autopilot::Awake() {
  if (!ClaimInstance(this, true)) return;
  // The match's dollars on the map, for the modes the autopilot plays with its own choices.
  _subscriptions += MatchHudEvents::OnCashRewardSpawned.Subscribe(this, [this](engine::Transform* t) { _cash = t; });
  _subscriptions += MatchHudEvents::OnMiniBossSpawned.Subscribe(this, [this](engine::Transform* t) { _boss = t; });
  _subscriptions += EnemyAI::OnEnemySpawned.Subscribe(this, [this](engine::Transform* t) {
    EnemyAI* enemy = t ? t->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    // Of the enemies that spawn, only a Patroller is remembered, and a later one replaces the one
    // before.
    if (enemy && enemy->EnemyData().EnemyStyleType == Enums::EnemyType::Patroller) _treasure = t;
  });
}

void Autopilot::OnDestroy() {
  _subscriptions.Clear();
  ReleaseInstance(this);
}

// Decides between Choose and ChooseCash in Update, and whether Drive may dodge or test for being
// blocked. In co-op the answer depends on the machine, so it turns false once a machine with a
// DefendState is attached.
bool Autopilot::PlaysOwnRules() const {
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  AIStateMachine* machine = _machine.Get();
  return mode == Enums::GameMode::SurvivorIO || mode == Enums::GameMode::BounterHunter ||
         (mode == Enums::GameMode::Coop && machine && !machine->DefendState);
}

// Makes the machine go after the target. If it is already following, just the path is moved to the
// new spot, so the state is not entered again; from any other state it changes to following.
void Autopilot::Chase(AIStateMachine& machine, engine::Transform* target) {
  machine.CustomTarget = target;
  machine.DoNotDisturb = false;
  if (machine.GetCurrentState() == Enums::PlayerAIStates::FollowEnemy)
    machine.UpdateAStarTarget(target->GetPosition());
  else
    machine.ChangeState(machine.FollowEnemyState());
}

engine::Transform* Autopilot::HealArea(AIStateMachine& machine) {
  const int layer = physics::LayerMask::NameToLayer(GromvarConstants::AppConstants::HealAreaLayerName);
  // _hits is a buffer shared with Dodge, so the nearest hit is taken from it at once and nothing
  // relies on its content later.
  machine.QueryLayer(HealSearchRadius, layer, _hits);
  return machine.Nearest(_hits);
}

bool Autopilot::Reachable(const engine::Vector3& from, const engine::Transform& target) const {
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  // Without a navigation mesh there is nothing to test against, and every target counts as
  // reachable.
  return !mesh || mesh->IsReachable(from, target.GetPosition(), PickupReach);
}

void Autopilot::ChooseCash(Player& hero, AIStateMachine& machine) {
  // The bots race for the hunt's pickup and the co-op bot defends; the player goes for it, unless
  // it is healing, and a co-op hero defends again once it is gone.
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  if ((mode != Enums::GameMode::Hunt && mode != Enums::GameMode::Coop) || !machine.IsAIActive) return;
  using S = Enums::PlayerAIStates;
  const S state = machine.GetCurrentState();
  engine::Transform* cash = _cash.Get();
  // The pickup is gone. The hero is sent back to defending only if this method had sent it out and
  // the machine is still in a state that belongs to the chase; a machine that has moved on to
  // something else, such as healing, is left alone.
  if (!AIStateMachine::Exists(_cash)) {
    if (_chasedCash && mode == Enums::GameMode::Coop && machine.DefendState &&
        (state == S::FollowEnemy || state == S::AttackEnemy || state == S::TargetArea)) {
      machine.CustomTarget = nullptr;
      machine.ChangeState(machine.DefendState.get());
    }
    _chasedCash = false;
    return;
  }
  // While the machine keeps the pickup as its target there is nothing to start again, so Chase is
  // not repeated every frame.
  if (machine.CustomTarget.Get() == cash || !Reachable(hero.PlayerTransform().GetPosition(), *cash)) return;
  if (state == S::ReturnBase || state == S::Shadow || state == S::Dead) return;
  _chasedCash = true;
  Chase(machine, cash);
}

void Autopilot::Choose(Player& hero, AIStateMachine& machine) {
  using S = Enums::PlayerAIStates;
  const S state = machine.GetCurrentState();
  if (!machine.IsAIActive || state == S::Dead) return;
  const engine::Vector3 here = hero.PlayerTransform().GetPosition();
  // Low on life: to the heal area until healed (or until it is gone).
  const float life = machine.HeroLifeFillRate();
  // Two thresholds keep the hero from turning back too early. Below 0.4 the flag goes up, and it
  // comes down at HealedFillRate; in between it keeps its value, so a hero that left at 0.39 goes
  // on healing at 0.41 unless that already counts as healed.
  if (life < LowLifeRate) _healing = true;
  if (life >= AIReturnBaseState::HealedFillRate) _healing = false;
  engine::Transform* heal = _healing ? HealArea(machine) : nullptr;
  // With no heal area inside the search radius the hero carries on with its other targets. If its
  // life is still low on the next frame, the flag is raised and the search made again.
  if (!heal) _healing = false;
  // The dollars first (a pickup nobody can reach is left), then healing, then the chicken and the boss.
  engine::Transform* cash = AIStateMachine::Exists(_cash) && Reachable(here, *_cash) ? _cash.Get() : nullptr;
  engine::Transform* target = cash                                ? cash
                              : heal                              ? heal
                              : AIStateMachine::Exists(_treasure) ? _treasure.Get()
                              : AIStateMachine::Exists(_boss)     ? _boss.Get()
                                                                  : nullptr;
  if (target) {
    const float distance = engine::Vector3::Distance(here, target->GetPosition());
    // The chase is started again for a new target, and also when the machine has drifted into a
    // state that does not pursue the current one. Following and attacking are left out, as they
    // are handled just below.
    if (machine.CustomTarget.Get() != target || state == S::TargetArea || state == S::None || state == S::Wait ||
        state == S::CollectStar || state == S::ReturnBase)
      return Chase(machine, target);
    // A moving target: keep the path on it, and follow it again once it left the hero's reach.
    if (state == S::FollowEnemy) machine.UpdateAStarTarget(target->GetPosition());
    if (state == S::AttackEnemy && distance > machine.HeroStat(Enums::StatTypes::Range))
      machine.ChangeState(machine.FollowEnemyState());
    return;
  }
  // No target is wanted any more. The old one must be cleared, or the machine would keep a goal
  // that the choice above has dropped; if it was following or attacking, it goes back to the area
  // loop.
  if (machine.CustomTarget) {
    // What it went after is gone, or no longer wanted (healed, out of reach).
    machine.CustomTarget = nullptr;
    if (state == S::FollowEnemy || state == S::AttackEnemy) return machine.ChangeState(machine.TargetAreaState());
  }
  // None is treated as a loop that has not begun, so the machine is started on its way to an area.
  // Stars are looked for only on such a walk, and not while DoNotDisturb is set.
  if (state == S::None) return machine.ChangeState(machine.TargetAreaState());
  if (state == S::TargetArea && !machine.DoNotDisturb && machine.CheckStarsInArea())
    machine.ChangeState(machine.CollectStarState());
}

// Returns true while Drive should head for _dodgeTo instead of the machine's destination. It runs
// in phases: a step of DodgeSeconds, then StandSeconds in which no new step is begun, then a fresh
// look at the enemies around. The timers are counted down here, so they stand still in frames
// where Drive does not ask.
bool Autopilot::Dodge(Player& hero, AIStateMachine& machine) {
  const float dt = engine::Time::DeltaTime();
  if (_dodgeTimer > 0) {
    _dodgeTimer -= dt;
    // Then a moment standing: the hero turns and shoots.
    if (_dodgeTimer <= 0) _standTimer = StandSeconds;
    return true;
  }
  if (_standTimer > 0) {
    _standTimer -= dt;
    return false;
  }
  // On the way to the pickup the hero outruns what it passes.
  if (AIStateMachine::Exists(_cash) && machine.CustomTarget.Get() == _cash.Get()) return false;
  const engine::Vector3 here = hero.PlayerTransform().GetPosition();
  machine.QueryLayer(ThreatRadius, machine.EnemyLayer, _hits);
  struct Threat {
    engine::Vector3 Toward;  // unit, from the hero
    float Distance;
  };
  std::vector<Threat> threats;
  bool close = false;
  for (const net::LagCompensatedHit& hit : _hits) {
    engine::GameObject* enemy = hit.GameObject.Get();
    std::optional<BotEnemyInfo> info = enemy ? BotMatchRules().EnemyInfo(*enemy) : std::nullopt;
    if (!info || !info->IsValid) continue;
    const engine::Vector3 p = enemy->GetTransform().GetPosition();
    const engine::Vector3 toward{p.x - here.x, 0, p.z - here.z};
    const float d = toward.Magnitude();
    // An ordinary enemy with an attack range of 1.5 is too close below 1.9, while a mini boss is
    // too close below 3.9 whatever its own range. One such enemy triggers the step, but the others
    // in the radius are still collected, because they weigh in on the direction.
    if (d < (info->IsMiniBoss ? BossKeepOff : info->AttackRange + DodgeMargin)) close = true;
    // An enemy almost on top of the hero has no usable direction, and dividing by its distance
    // could divide by zero, so a fixed unit vector stands in.
    threats.push_back({d > 0.01f ? toward * (1.0f / d) : engine::Vector3{1, 0, 0}, d});
  }
  if (!close) return false;
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  // The reachable step that leads away from the near enemies most (a wall or the map's edge rules
  // some out).
  float best = 1e9f;
  std::vector<engine::Vector3> corners;
  // Tries twelve directions, 30 degrees apart, each a full DodgeStep long.
  for (int k = 0; k < 12; ++k) {
    const float r = static_cast<float>(k) * 3.14159265f / 6.0f;
    const engine::Vector3 dir{std::cos(r), 0, std::sin(r)};
    const engine::Vector3 to = here + dir * DodgeStep;
    bool partial = false;
    // A partial path ends short of the spot, so that direction is dropped just like one without a
    // path. The corners go to a local list, which leaves the route Drive is following untouched.
    if (mesh && (!mesh->FindPath(here, to, corners, &partial) || partial)) continue;
    float score = 0;
    // Sums how much the direction points at each enemy, weighted by nearness; the lowest sum wins.
    // With one enemy 2 m away along +x, a step to +x scores 0.5, a sideways step about 0 and a
    // step to -x scores -0.5, so the hero moves to -x. The floor of 0.5 m limits the weight of a
    // single enemy to 2.
    for (const Threat& t : threats) score += (dir.x * t.Toward.x + dir.z * t.Toward.z) / std::max(t.Distance, 0.5f);
    if (score >= best) continue;
    best = score;
    _dodgeTo = to;
  }
  // No direction passed the path test, so the hero keeps to the machine's own plan.
  if (best >= 1e9f) return false;
  _dodgeTimer = DodgeSeconds;
  // An empty route makes Drive search for a path to the new spot in this same frame.
  _corners.clear();
  ++_dodges;
  return true;
}

void Autopilot::SetMoveDirection(const engine::Vector3& direction) {
  // Only whether the machine walks is kept. The direction itself is not used, because Drive works
  // out its own from the path corners.
  _walking = direction.x != 0 || direction.y != 0 || direction.z != 0;
}

void Autopilot::SetDestination(const engine::Vector3& destination) {
  _destination = destination;
  _hasDestination = true;
  // A new destination also lifts an earlier Stop.
  _stopped = false;
}

void Autopilot::Stop() { _stopped = true; }

void Autopilot::Push(const engine::Vector3& worldDirection) {
  InputHandler* input = InputHandler::Instance();
  sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr;
  engine::Vector3 d{worldDirection.x, 0, worldDirection.z};
  // A direction of almost no length cannot be normalized, so it counts as a wish to stand.
  if (!stick || d.SqrMagnitude() < 1e-8f) return LetGo();
  d = d.Normalized();
  // The hero's move direction is (-Vertical, 0, Horizontal): the stick's x is world z, its y -world x.
  _pushed = {d.z, -d.x};
  if (!stick->IsPressed()) stick->OnPointerDown(stick->Center);
  // The direction has length 1, so the handle is always moved out by its full range.
  stick->OnDrag(stick->Center + _pushed * stick->HandleRange);
}

// May be called every frame: the pointer is released only if the stick is still pressed.
void Autopilot::LetGo() {
  _pushed = {};
  InputHandler* input = InputHandler::Instance();
  if (sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr)
    if (stick->IsPressed()) stick->OnPointerUp(stick->Center);
}

// Starts over for a new hero. The former machine is destroyed first, so that two machines do not
// send orders to the same autopilot, and the walking orders, route and distance of the previous
// hero are cleared.
void Autopilot::Attach(Player& hero) {
  if (engine::GameObject* old = _machineObject.Get()) engine::Destroy(old);
  _hero = &hero;
  _walking = false;
  _stopped = true;
  _hasDestination = false;
  _corners.clear();
  // Starting from the hero's present position keeps the jump from the previous hero's last spot
  // out of the walked distance.
  _last = hero.PlayerTransform().GetPosition();
  _walked = 0;
  engine::GameObject* go = engine::GameObject::Create("AutopilotMachine", &GetTransform());
  _machineObject = go;
  AIStateMachine* machine = go->AddComponent<AIStateMachine>();
  GameDataManager* data = GameDataManager::Instance();
  machine->Initialize(hero, data ? data->GetAIStyleData(AIPlayStyles::Normal) : nullptr, this);
  _machine = machine;
  // Made for a match that already runs: it starts at once.
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGameActive) machine->GameStarted();
}

void Autopilot::Drive(Player& hero) {
  const engine::Vector3 here = hero.PlayerTransform().GetPosition();
  // Measured ahead of the early returns, so ground covered while the stick is let go counts too.
  // Height is ignored.
  _walked += engine::Vector3{here.x - _last.x, 0, here.z - _last.z}.Magnitude();
  _last = here;
  AIStateMachine* machine = _machine.Get();
  if (hero.IsDead() || !machine || !machine->IsAIActive) return LetGo();
  // A dodge overrides the machine even when it stands or has no destination, which is why the
  // walking flags are tested only without one.
  const bool dodging = PlaysOwnRules() && Dodge(hero, *machine);
  if (!dodging && (!_walking || _stopped || !_hasDestination)) return LetGo();
  const engine::Vector3 destination = dodging ? _dodgeTo : _destination;
  _repathTimer -= engine::Time::DeltaTime();
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  // The path is searched again when the timer runs out, when there is no route, or as soon as the
  // destination has shifted by more than a centimetre, so a new target does not wait for the
  // timer.
  if (mesh && (_repathTimer <= 0 || _corners.empty() || engine::Vector3::Distance(_pathFor, destination) > 0.01f)) {
    _repathTimer = RepathSeconds;
    _pathFor = destination;
    // Corner 0 is the spot the path starts from, so steering begins at corner 1. If no path is
    // found, a straight line of two points takes its place.
    _corner = 1;
    if (!mesh->FindPath(here, destination, _corners) || _corners.size() < 2) _corners = {here, destination};
  }
  if (_corners.empty()) _corners = {here, destination};
  // Corners closer than CornerReached are passed over, several in one frame if need be, but the
  // last one is kept as the goal. The list cannot be empty here, so size() - 1 does not wrap
  // around.
  while (_corner < _corners.size() - 1 &&
         engine::Vector3{_corners[_corner].x - here.x, 0, _corners[_corner].z - here.z}.Magnitude() < CornerReached)
    ++_corner;
  const engine::Vector3& next = _corners[std::min(_corner, _corners.size() - 1)];
  const engine::Vector3 step{next.x - here.x, 0, next.z - here.z};
  if (step.Magnitude() < 0.05f) return LetGo();
  // Asked last, so the time counted in Blocked is made up of frames in which the hero would really
  // be pushed.
  if (PlaysOwnRules() && Blocked(here)) return LetGo();
  Push(step);
}

bool Autopilot::Blocked(const engine::Vector3& here) {
  const float dt = engine::Time::DeltaTime();
  // Held in place (enemies all around, a corner): stand and fight for a while, then try again.
  if (_blockedTimer > 0) {
    _blockedTimer -= dt;
    _pushedFor = 0;
    _pushedFrom = here;
    return true;
  }
  // Compares positions once per BlockedCheckSeconds of pushing, not per frame, since a single
  // frame's movement is tiny even at full speed. Having moved 0.2 m after 1 s counts as stuck and
  // starts a stand of 1.5 s; 0.5 m does not.
  _pushedFor += dt;
  if (_pushedFor < BlockedCheckSeconds) return false;
  const bool stuck = engine::Vector3{here.x - _pushedFrom.x, 0, here.z - _pushedFrom.z}.Magnitude() < BlockedDistance;
  _pushedFor = 0;
  _pushedFrom = here;
  if (stuck) _blockedTimer = BlockedStandSeconds;
  return stuck;
}

void Autopilot::DriveWheel() {
  GromWheel* wheel = GromWheel::Instance();
  if (!wheel || !wheel->IsPanelActive() || wheel->IsSpinning()) return;
  // At most one button is pressed per frame, and a waiting result is claimed before another spin
  // is considered.
  if (wheel->CanOnlyClose()) {
    wheel->Close();
  } else if (wheel->HasResult()) {
    wheel->ClaimButtonPressed();
  } else if (wheel->CanSpin()) {
    wheel->SpinButtonPressed();
    ++_wheelSpins;
  }
}

void Autopilot::Update() {
  // Comes before the hero check, because the wheel is worked between matches, when there may be no
  // hero.
  DriveWheel();
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (!hero || !hero->IsSpawned()) {
    if (_hero && !hero) LetGo();
    return;
  }
  // Must precede the reading of _machine below, which would otherwise still be the previous
  // hero's.
  if (hero != _hero.Get()) Attach(*hero);
  AIStateMachine* machine = _machine.Get();
  // A co-op revive: the player plays on.
  if (machine && !hero->IsDead() && machine->GetCurrentState() == Enums::PlayerAIStates::Dead) {
    machine->IsAIActive = true;
    // The co-op hero defends again; elsewhere it waits for its next move.
    MainApp* mode = MainApp::Instance();
    if (mode && mode->CurrentGameMode() == Enums::GameMode::Coop && machine->DefendState)
      machine->ChangeState(machine->DefendState.get());
    else
      machine->ChangeState(machine->WaitState());
  }
  // Choosing comes before driving, as Dodge inside Drive compares the machine's target with the
  // cash pickup that may have been picked here.
  if (machine && !hero->IsDead()) {
    if (PlaysOwnRules())
      Choose(*hero, *machine);
    else
      ChooseCash(*hero, *machine);
  }
  Drive(*hero);
}

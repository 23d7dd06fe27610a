/*
 * Runs a bot's hero: Initialize binds the hero and builds the states, then Update and the path
 * agent's searches call Think, which calls Decide. In Hunt, Decide first looks for a reason to
 * interrupt, then lets the current state update itself. States switch through ChangeState and move
 * the hero through Walk, Stand and UpdateAStarTarget, which pass on to an outside steering object
 * or to the hero's state machine and a path agent. IsAIActive gates Decide as a whole,
 * DoNotDisturb only the Hunt interruptions; states set both too.
 */
#include "ai/bots/AIStateMachine.h"

#include <chrono>

#include "ai/bots/AIAttackEnemyState.h"
#include "ai/bots/AICollectStarState.h"
#include "ai/bots/AIDeadState.h"
#include "ai/bots/AIDefendState.h"
#include "ai/bots/AIFollowEnemyState.h"
#include "ai/bots/AIHealBoosterState.h"
#include "ai/bots/AILevelUpBoosterState.h"
#include "ai/bots/AINoneState.h"
#include "ai/bots/AIPatrolState.h"
#include "ai/bots/AIReturnBaseState.h"
#include "ai/bots/AIShadowState.h"
#include "ai/bots/AITargetAreaState.h"
#include "ai/bots/AIWaitState.h"
#include "ai/bots/IBotMatchRules.h"
#include "common/AppConstants.h"
#include "common/BetterWaitForSeconds.h"
#include "common/MatchEvents.h"
#include "common/Utilities.h"
#include "heroes/CoopSceneBoosterPoint.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSorroundingController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

using GromvarConstants::AppConstants;

namespace {
// Patrol has to keep the highest value of the enum: Update indexes _secondsPerState by state type,
// and a higher one would fall outside the vector.
constexpr int StateCount = static_cast<int>(Enums::PlayerAIStates::Patrol) + 1;
}

AIStateMachine::AIStateMachine() : _secondsPerState(StateCount, 0.0) {}
AIStateMachine::~AIStateMachine() = default;

void AIStateMachine::CreateStates() {
  _none = std::make_unique<AINoneState>(this);
  _wait = std::make_unique<AIWaitState>(this);
  _dead = std::make_unique<AIDeadState>(this);
  _targetArea = std::make_unique<AITargetAreaState>(this);
  _followEnemy = std::make_unique<AIFollowEnemyState>(this);
  _attackEnemy = std::make_unique<AIAttackEnemyState>(this);
  _collectStar = std::make_unique<AICollectStarState>(this);
  _returnBase = std::make_unique<AIReturnBaseState>(this);
  _patrol = std::make_unique<AIPatrolState>(this);
  _shadow = std::make_unique<AIShadowState>(this);
  DefendState = std::make_unique<AIDefendState>(this);
  HealBoosterState = std::make_unique<AIHealBoosterState>(this);
  LevelUpBoosterState = std::make_unique<AILevelUpBoosterState>(this);
}

void AIStateMachine::BindLayers() {
  EnemyLayer = physics::LayerMask::NameToLayer(AppConstants::EnemyLayerName);
  StarLayer = physics::LayerMask::NameToLayer(AppConstants::XPStarLayerName);
  PlayerLayer = physics::LayerMask::NameToLayer(AppConstants::PlayerLayerName);
}

void AIStateMachine::Initialize() {
  Player* hero = GetGameObject().GetComponent<Player>();
  // Without a hero _initialized stays false, and the match events and Decide then do nothing.
  if (!hero) {
    engine::Debug::LogError("A bot's machine needs a hero on its object ({0})", GetGameObject().GetName());
    return;
  }
  AIStyle = BotMatchRules().NextAIStyle();
  CreateStates();
  RelatedPlayer = hero;
  PlayerStateMachine = hero->StateMachine();
  PlayerSorroundings = hero->GetGameObject().GetComponent<PlayerSorroundingController>();
  nav::NavAgent* agent = GetGameObject().GetComponent<nav::NavAgent>();
  if (!agent) agent = GetGameObject().AddComponent<nav::NavAgent>();
  agent->SetAvoidance(true);
  agent->SetRadius(0.5f);
  agent->EndReachedDistance = 0.25f;
  agent->SetMaxAcceleration(1000);
  agent->RotationSpeed = 1000;
  // The speed is read once: a later MoveSpeed skill does not make the bot faster.
  agent->SetMaxSpeed(HeroStat(Enums::StatTypes::MoveSpeed));
  // The agent stays put until UpdateAStarTarget gives it a destination.
  agent->SetCanMove(false);
  AI = agent;
  // Thinking right before a path search lets the search use the destination just decided on.
  _pathSearch = agent->OnBeforePathSearch.Subscribe(this, [this] { Think(); });
  BindLayers();
  _currentModeData = BotMatchRules().ModePlayCount();
  _initialized = true;
  // Comes last because entering the first state already steers the hero through the references set
  // above.
  if (HasStateAuthority()) ChangeState(GetInitialState());
}

// Binds a hero whose movement is handled from outside: no path agent is set up and no path search
// is hooked. With a null steering, Steer falls back to the hero's state machine.
void AIStateMachine::Initialize(Player& hero, const AIStyleData* style, IBotSteering* steering) {
  AIStyle = style;
  _steering = steering;
  CreateStates();
  RelatedPlayer = &hero;
  PlayerStateMachine = hero.StateMachine();
  PlayerSorroundings = hero.GetGameObject().GetComponent<PlayerSorroundingController>();
  BindLayers();
  _currentModeData = BotMatchRules().ModePlayCount();
  _initialized = true;
  if (HasStateAuthority()) ChangeState(GetInitialState());
}

void AIStateMachine::OnEnable() {
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
  _subscriptions += OnMiniBossSpawned.Subscribe(this, [this](engine::Transform* boss) {
    CustomTarget = boss;
    // Kept apart from CustomTarget, which can be cleared while the boss is still alive; the boss
    // check in Decide reads its life through this reference.
    _customTargetEnemyAI = boss ? &boss->GetGameObject() : nullptr;
  });
  _subscriptions += OnMiniBossDead.Subscribe(this, [this] { CustomTarget = nullptr; });
  _subscriptions += PlayerLifeController::OnHeroDead.Subscribe(this, [this](Player* hero) {
    // The event reports the death of any hero, so the bot reacts only to its own, and only where
    // it has authority.
    if (hero && hero == RelatedPlayer.Get() && HasStateAuthority()) AIDead();
  });
}

void AIStateMachine::OnDisable() {
  _subscriptions.Clear();
  // Without this, a disabled machine would go on thinking at each path search of its agent.
  _pathSearch.Reset();
}

void AIStateMachine::GameStarted() {
  if (!_initialized) return;
  if (HasStateAuthority()) IsAIActive = true;
  switch (BotMatchRules().Mode()) {
    case Enums::GameMode::Hunt:
      ChangeState(TargetAreaState());
      break;
    case Enums::GameMode::Coop:
      if (DefendState) ChangeState(DefendState.get());
      break;
    // In the other modes the match start changes no state here.
    default:
      break;
  }
}

void AIStateMachine::GameEnded() {
  if (!_initialized) return;
  ChangeState(NoneState());
  // Cleared after the change of state: if the bot is dead at the end, leaving Dead sets the flag
  // to true, and the opposite order would leave the bot thinking after the match.
  IsAIActive = false;
}

void AIStateMachine::ChangeState(AIBaseState* newState) {
  if (!newState) return;
  // A state is not entered twice in a row, so asking again for the current one neither resets its
  // fields nor raises the event.
  if (_current && _current->StateType == newState->StateType) {
    engine::Debug::Log("Could not switch between same states: " + engine::EnumToString(newState->StateType));
    return;
  }
  AIBaseState* old = _current;
  // Exit still sees the old state as current, while Enter already sees the new one. The event
  // follows last, and not at all for the first state, which has no predecessor.
  if (old) old->Exit();
  _current = newState;
  _current->Enter();
  if (old) OnStateChanged.Raise(this, old->StateType, newState->StateType);
}

AIBaseState* AIStateMachine::GetInitialState() { return NoneState(); }

Enums::PlayerAIStates AIStateMachine::GetCurrentState() const {
  return _current ? _current->StateType : Enums::PlayerAIStates::None;
}

void AIStateMachine::AIDead() {
  ResetAStarTarget();
  ChangeState(DeadState());
  // Decide returns early from now on; AIDeadState::Exit sets the flag again when the bot leaves
  // Dead.
  IsAIActive = false;
}

void AIStateMachine::Steer(const engine::Vector3& direction) {
  if (_steering) return _steering->SetMoveDirection(direction);
  if (::PlayerStateMachine* sm = PlayerStateMachine.Get()) sm->PlayerMoveDirection = direction;
}

// The direction is the same wherever the bot is going, since the destination picks the route.
// After Stand, Walk alone does not set a halted agent going again: that takes UpdateAStarTarget.
void AIStateMachine::Walk() { Steer(engine::Vector3{1, 1, 1}); }

void AIStateMachine::Stand() {
  Steer(engine::Vector3::Zero());
  ResetAStarTarget();
}

void AIStateMachine::UpdateAStarTarget(const engine::Vector3& pos) {
  // The destination takes the hero's height, so a target placed higher or lower does not spoil the
  // arrival tests against DestPosition. For a target at (3, 5, 4) and a hero at height 1 it
  // becomes (3, 1, 4).
  DestPosition = engine::Vector3{pos.x, HeroPosition().y, pos.z};
  if (_steering) return _steering->SetDestination(DestPosition);
  if (nav::NavAgent* agent = AI.Get()) {
    agent->SetDestination(DestPosition);
    agent->SetCanMove(true);
  }
}

void AIStateMachine::ResetAStarTarget() {
  if (_steering) return _steering->Stop();
  if (nav::NavAgent* agent = AI.Get()) agent->SetCanMove(false);
}

engine::Vector3 AIStateMachine::HeroPosition() const {
  Player* hero = RelatedPlayer.Get();
  return hero ? hero->PlayerTransform().GetPosition() : GetTransform().GetPosition();
}

float AIStateMachine::HeroStat(Enums::StatTypes stat) const {
  Player* hero = RelatedPlayer.Get();
  ::SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  return stats ? stats->GetStatValue(stat) : 0.0f;
}

int AIStateMachine::HeroMatchXP() const {
  Player* hero = RelatedPlayer.Get();
  ::PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  return xp ? xp->GetPlayerGainTotalXP() : 0;
}

float AIStateMachine::HeroLifeFillRate() const {
  Player* hero = RelatedPlayer.Get();
  ::PlayerLifeController* life = hero ? hero->PlayerLifeController() : nullptr;
  // A hero without a life controller reads as having no life left, which is below the heal limit
  // of the defend state.
  return life ? life->GetLifeFillRate() : 0.0f;
}

int AIStateMachine::HeroCoins() const {
  Player* hero = RelatedPlayer.Get();
  ::PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  return xp ? xp->GetPlayerCoin() : 0;
}

IBotMap* AIStateMachine::GetMapObject() const { return BotMatchRules().MapObject(); }

std::vector<CoopSceneBoosterPoint*> AIStateMachine::GetBoosterPoints() const {
  return engine::FindObjectsOfType<CoopSceneBoosterPoint>();
}

// If several points share the kind, the first one found is used; null means there is none.
CoopSceneBoosterPoint* AIStateMachine::GetBoosterArea(Enums::CoopBoosterTypes reqBoosterType) const {
  for (CoopSceneBoosterPoint* point : GetBoosterPoints())
    if (point->BoosterType == reqBoosterType) return point;
  return nullptr;
}

void AIStateMachine::ActivateBoosterAreaForAI(CoopSceneBoosterPoint* boosterPoint) {
  for (CoopSceneBoosterPoint* point : GetBoosterPoints())
    for (physics::Collider* collider : point->GetGameObject().GetComponents<physics::Collider>())
      if (!collider->IsTrigger()) collider->SetEnabled(point != boosterPoint);
}

bool AIStateMachine::HasStateAuthority() const {
  Player* hero = RelatedPlayer.Get();
  if (!hero || !hero->Object()) return true;  // a hero outside a simulation: this peer decides
  return hero->HasStateAuthority();
}

int AIStateMachine::QueryLayer(float radius, int layer, std::vector<net::LagCompensatedHit>& out) {
  out.clear();
  Player* hero = RelatedPlayer.Get();
  net::NetworkRunner* runner = hero ? hero->Runner() : nullptr;
  // A negative layer is refused because shifting by it is undefined. Layer 6, for example, gives
  // the mask 64. The list was emptied above, so callers never see old hits after a refusal.
  if (!runner || layer < 0) return 0;
  return runner->LagCompensation().OverlapSphere(HeroPosition(), radius, hero->Object()->InputAuthority(), out,
                                                 1 << layer);
}

engine::Transform* AIStateMachine::Nearest(const std::vector<net::LagCompensatedHit>& list) const {
  Player* hero = RelatedPlayer.Get();
  return hero ? Utilities::GetClosesTransformInHits(hero->PlayerTransform(), list) : nullptr;
}

bool AIStateMachine::Exists(const engine::Ref<engine::Transform>& target) {
  engine::Transform* t = target.Get();
  // A deactivated object counts as gone even though its reference still resolves.
  return t && t->GetGameObject().ActiveInHierarchy();
}

bool AIStateMachine::HasPickupTarget() const {
  // A target the match rules have no enemy info for is taken to be a pickup.
  return Exists(CustomTarget) && !BotMatchRules().EnemyInfo(CustomTarget->GetGameObject());
}

// One hit is taken off for the bot's own hero: three hits mean two others. A query that finds
// nothing gives -1, so compare the result with > 0 and not with != 0. It overwrites the hits list
// that CheckStarsInArea uses too.
int AIStateMachine::CheckPlayersInArea() { return QueryLayer(PlayersAroundRadius, PlayerLayer, hits) - 1; }

void AIStateMachine::DecisionTake() { StartCoroutine(WaitForNextMove()); }

engine::Routine AIStateMachine::WaitForNextMove() {
  co_await BetterWaitForSeconds::Wait(engine::Random::Range(0.2f, 0.75f));
  Player* hero = RelatedPlayer.Get();
  if (!hero || !hero->Object() || !hero->Object()->IsValid()) co_await engine::NextFrame{};
  // Checked after the wait, since the bot may have died or the match ended meanwhile.
  if (IsAIActive) ChangeState(Exists(CustomTarget) ? static_cast<AIBaseState*>(FollowEnemyState()) : TargetAreaState());
}

void AIStateMachine::Update() {
  if (_current && IsAIActive) _secondsPerState[static_cast<int>(_current->StateType)] += engine::Time::DeltaTime();
  // A co-op bot revived on the host defends again (leaving Dead makes it think again); the
  // autopilot brings its own machine back itself.
  Player* hero = RelatedPlayer.Get();
  // Has to stay outside Decide: IsAIActive is false while the bot is dead, so Decide would return
  // before it noticed the revival.
  if (!_steering && _initialized && hero && GetCurrentState() == Enums::PlayerAIStates::Dead && hero->IsSpawned() &&
      !hero->IsDead() && DefendState && HasStateAuthority() && BotMatchRules().Mode() == Enums::GameMode::Coop)
    ChangeState(DefendState.get());
  Think();
}

void AIStateMachine::Think() {
  if (!MeasureDecisions) return Decide();
  const auto start = std::chrono::steady_clock::now();
  Decide();
  DecisionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AIStateMachine::Decide() {
  Player* hero = RelatedPlayer.Get();
  if (!_initialized || !IsAIActive || !hero || !hero->IsSpawned() || hero->IsDead()) return;
  if (BotMatchRules().Mode() == Enums::GameMode::Hunt && !DoNotDisturb) {
    CheckFirstMatch();
    CheckInitialMatchsAIBossInteraction();
    // A bot on its way to the local hero is not interrupted by healing, patrol or stars.
    if (GetCurrentState() != Enums::PlayerAIStates::Shadow) {
      if (AIStyle && AIStyle->CheckHealRequirement(HeroLifeFillRate()) &&
          GetCurrentState() != Enums::PlayerAIStates::ReturnBase) {
        // Keeps later passes from pulling the bot away before it is healed; AIReturnBaseState
        // clears the flag on its way out.
        DoNotDisturb = true;
        ChangeState(ReturnBaseState());
      } else if (!CompareXPWithLocalPlayer() && AIStyleData::CheckShouldCollectStar() && CheckStarsInArea() &&
                 GetCurrentState() != Enums::PlayerAIStates::CollectStar) {
        ChangeState(CollectStarState());
      }
    }
  }
  // Runs after any change above, so a newly entered state gets its first update in the same pass.
  if (_current) _current->UpdateLogic();
}

void AIStateMachine::CheckFirstMatch() {
  const int played = BotMatchRules().TotalPlayedMatchCount();
  const int base = played <= 1 ? 10 : 20;
  // With a base of 10 the run to the local hero is due at 10 for a count of 0, at 30 for 1 and at
  // 50 for 2; with a base of 20 it is 20, 40 and 60. Raising the count keeps the same moment from
  // triggering twice.
  if (BotMatchRules().ElapsedTime() == base + 20 * _shadowCallCount && AIStyle &&
      AIStyle->AIStyle == AIPlayStyles::PlayerChallenger && GetCurrentState() != Enums::PlayerAIStates::Shadow) {
    ++_shadowCallCount;
    ChangeState(ShadowState());
  }
}

void AIStateMachine::CheckInitialMatchsAIBossInteraction() {
  engine::GameObject* boss = _customTargetEnemyAI.Get();
  if (!boss || BotMatchRules().TotalPlayedMatchCount() >= AppConstants::Simplified_Game_UntilLevel) return;
  std::optional<BotEnemyInfo> info = BotMatchRules().EnemyInfo(*boss);
  if (!info) return;
  if (info->CurrentLife < AppConstants::Simplified_AI_No_Attack_Boss_Life * info->MaxLife) {
    // In early matches the bot lets go of a weakened boss, and DoNotDisturb then holds off further
    // Hunt interruptions, this check included.
    CustomTarget = nullptr;
    DoNotDisturb = true;
  }
}

bool AIStateMachine::CompareXPWithLocalPlayer() {
  if (BotMatchRules().Mode() != Enums::GameMode::Hunt) return false;
  if (_currentModeData < 2) return false;
  Player* local = BotMatchRules().LocalHero();
  if (!local) return false;
  ::PlayerXPController* xp = local->PlayerXPController();
  // Any lead counts: 101 XP against 100 starts the patrol, a tie does not. Patrol ends only when
  // the player passes 1.25 times the bot's XP, here 126.25, so the bot does not flip between the
  // two at a small difference.
  if (!xp || xp->GetPlayerGainTotalXP() >= HeroMatchXP()) return false;
  ChangeState(PatrolState());
  return true;
}

bool AIStateMachine::CheckStarsInArea() {
  QueryLayer(CheckStarRange, StarLayer, hits);
  // Replaced on each search, even when the answer is false: it becomes null when no star is in
  // range, and it may hold a star that cannot be reached.
  ClosestXPStarInSight = Nearest(hits);
  engine::Transform* star = ClosestXPStarInSight.Get();
  return star && Utilities::CheckIfTargetIsReachable(HeroPosition(), star->GetPosition(), StarReachThreshold);
}

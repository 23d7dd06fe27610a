/*
 * Keeps a hero near the local player's hero by setting a move direction and a path destination on
 * each step. Awake prepares the path agent and hooks Step to its path searches; GameStarted picks
 * the hero to follow and switches the stepping on, and GameEnded switches it off and halts the
 * hero. Step runs from Update and from the agent, so a flag keeps it from entering itself.
 */
#include "ai/bots/AIPlayerShadow.h"

#include "common/MatchEvents.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkObject.h"

void AIPlayerShadow::Awake() {
  RelatedPlayer = GetComponent<Player>();
  PlayerStateMachine = GetComponent<::PlayerStateMachine>();
  nav::NavAgent* agent = GetComponent<nav::NavAgent>();
  if (!agent) agent = GetGameObject().AddComponent<nav::NavAgent>();
  agent->SetRadius(0.3f);
  agent->SetMaxAcceleration(100);
  agent->SetAvoidance(true);
  AI = agent;
  if (Player* hero = RelatedPlayer.Get())
    if (SkillStatController* stats = hero->SkillStatController())
      agent->SetMaxSpeed(stats->GetStatValue(Enums::StatTypes::MoveSpeed));
  _pathSearch = agent->OnBeforePathSearch.Subscribe(this, [this] { Step(); });
}

void AIPlayerShadow::OnEnable() {
  _subscriptions += MatchEvents::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += MatchEvents::OnGameEnded.Subscribe(this, [this] { GameEnded(); });
}

void AIPlayerShadow::OnDisable() { _subscriptions.Clear(); }

void AIPlayerShadow::GameStarted() {
  Player* hero = RelatedPlayer.Get();
  // Only the peer with authority over the hero gets past here; elsewhere IsAIActive is not
  // switched on and Step returns at once.
  if (!hero || !hero->HasStateAuthority()) return;
  // The hero to follow is read once, at match start. If there is none then, Step leaves the
  // movement untouched.
  _targetPlayer = PlayerLifeController::LocalHeroReader ? PlayerLifeController::LocalHeroReader() : nullptr;
  // A follower placed before its hero had its stats walks at the hero's speed once the match runs.
  if (nav::NavAgent* agent = AI.Get())
    if (SkillStatController* stats = hero->SkillStatController())
      agent->SetMaxSpeed(stats->GetStatValue(Enums::StatTypes::MoveSpeed));
  IsAIActive = true;
}

void AIPlayerShadow::GameEnded() {
  IsAIActive = false;
  // Step no longer runs after the end, so the agent and the move direction have to be stopped here
  // or the hero would keep its last movement.
  if (nav::NavAgent* agent = AI.Get()) agent->SetCanMove(false);
  if (::PlayerStateMachine* machine = PlayerStateMachine.Get()) machine->PlayerMoveDirection = engine::Vector3::Zero();
}

void AIPlayerShadow::Update() { Step(); }

float AIPlayerShadow::DistanceToTarget() const {
  Player* hero = RelatedPlayer.Get();
  Player* target = _targetPlayer.Get();
  if (!hero || !target) return -1;
  return engine::Vector3::Distance(hero->PlayerTransform().GetPosition(), target->PlayerTransform().GetPosition());
}

void AIPlayerShadow::Step() {
  // A new destination asks for a path, which calls this step again.
  if (!IsAIActive || _stepping) return;
  // The destructor clears the flag on every return below; a flag left set would block all later
  // steps.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(_stepping);
  Player* hero = RelatedPlayer.Get();
  net::NetworkObject* obj = hero ? hero->NetworkObj() : nullptr;
  if (!obj || !obj->IsValid() || hero->IsDead()) return;
  Player* target = _targetPlayer.Get();
  ::PlayerStateMachine* machine = PlayerStateMachine.Get();
  nav::NavAgent* agent = AI.Get();
  // Has to come before the distance test: DistanceToTarget gives -1 without a target, which would
  // pass as close enough.
  if (!target) return;
  if (DistanceToTarget() < FollowDistance) {
    if (machine) machine->PlayerMoveDirection = engine::Vector3::Zero();
    if (agent) agent->SetCanMove(false);
    return;
  }
  // The same (1, 1, 1) whichever way the target lies: the route comes from the agent's
  // destination, not from this direction.
  if (machine) machine->PlayerMoveDirection = engine::Vector3::One();
  const engine::Vector3 at = target->PlayerTransform().GetPosition();
  DestPosition = {at.x, hero->PlayerTransform().GetPosition().y, at.z};
  if (agent) {
    agent->SetDestination(DestPosition);
    agent->SetCanMove(true);
  }
}

/*
 * Runs a melee attack whose landed strikes build up a temporary speed bonus. AttackStart launches
 * the LaunchMelee routine, which waits, finds the nearest target through AreaControl and passes it
 * to AttackTarget. A landed hit goes on to AbilityBarSizeDelta, which adds a stack, widens the bar
 * and restarts the reset timer. FixedUpdateNetwork later clears stacks, bar and multipliers
 * together when that timer runs out.
 */
#include "heroes/attacks/MigmarAttackController.h"

#include "common/Utilities.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackTargeting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/net/NetworkRunner.h"

void MigmarAttackController::Awake() {
  engine::GameObject* bar = engine::GameObject::Create("RageBar", &GetTransform());
  bar->GetTransform().SetLocalPosition({0, 2.2f, 0});
  // The bar starts with no width but a fixed height of 0.15; SetBarWidth reads that height back
  // and changes the width alone.
  bar->AddComponent<engine::RectTransform>()->SetSizeDelta({0, 0.15f});
  _migmarAbilityBar = bar->AddComponent<engine::Image>();
  _hits.reserve(16);
}

void MigmarAttackController::ResetState() {
  _resetAbilityTimer = net::TickTimer::None();
  _abilityCount = 0;
  _canStartCount = false;
  _target = nullptr;
}

void MigmarAttackController::Spawned() {
  SetBarWidth(0);
  _relatedPlayer = GetComponent<IPlayer>();
}

// A strike still waiting out its delay is stopped here, so it cannot resume on a despawned hero.
void MigmarAttackController::Despawned(net::NetworkRunner*, bool) { StopAllCoroutines(); }

void MigmarAttackController::AttackStart() {
  AttackTargeting::AnnounceStart(_relatedPlayer);
  StartCoroutine(LaunchMelee());
}

void MigmarAttackController::AttackEnded(const engine::Vector3&) {
  // The warning is logged once per controller; ResetState does not rearm it.
  if (!_notImplementedLogged) engine::Debug::LogWarning("MigmarAttackController.AttackEnded is not implemented");
  _notImplementedLogged = true;
}

void MigmarAttackController::SetBarWidth(float width) {
  if (!_migmarAbilityBar) return;
  if (auto* rect = _migmarAbilityBar->GetComponent<engine::RectTransform>())
    rect->SetSizeDelta({width, rect->GetSizeDelta().y});
}

void MigmarAttackController::AreaControl() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  if (_hits.empty()) {
    _target = nullptr;
    return;
  }
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  // The nearest hit may lack a NetworkObject. _target is then null and LaunchMelee ends without
  // striking, although the hero still turns towards that hit.
  _target = nearest ? nearest->GetGameObject().GetComponent<net::NetworkObject>() : nullptr;
  if (nearest) AttackTargeting::FaceTarget(GetTransform(), nearest->GetPosition());
}

void MigmarAttackController::AttackTarget(engine::Transform* target, int damage) {
  // A strike that does not land returns here, so it neither adds a stack nor prolongs the rage.
  if (!target || !AttackTargeting::StrikeHittableFirst(&target->GetGameObject(), _relatedPlayer, damage)) return;
  AbilityBarSizeDelta();
}

void MigmarAttackController::AbilityBarSizeDelta() {
  _canStartCount = true;
  // Below the cap, each strike adds 0.2 to both multipliers: starting from 1, the first gives 1.2
  // and the fifth 2.0. At the cap a strike renews the timer and changes nothing else.
  if (_abilityCount < _countFinishValue) {
    PlayerStateMachine* machine = _relatedPlayer ? _relatedPlayer->StateMachine() : nullptr;
    if (machine) {
      const float movement = machine->MoveState()->PlayerMovementMultiplier() + StackStep;
      machine->MoveState()->SetPlayerMovementMultiplier(movement);
      // A hero without a player reference is moved by its path agent, whose top speed has to be
      // set separately from the movement multiplier.
      if (_relatedPlayer->PlayerNetworkRef().IsNone())
        if (auto* agent = GetComponent<nav::NavAgent>())
          agent->SetMaxSpeed(movement * AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::MoveSpeed));
    }
    _abilityCount += 1;
    // The count is a float, so this is no integer division: 2 of 5 stacks give 0.4 x 0.85 = 0.34.
    // A cap of 0 or less would show a full bar instead of dividing by zero.
    SetBarWidth(_countFinishValue > 0 ? _abilityCount / _countFinishValue * 0.85f : 0.85f);
    SetAbilirResetTimer();
    if (machine)
      machine->AttackState()->SetPlayerAttackSpeedMultiplier(machine->AttackState()->PlayerAttackSpeedMultiplier() +
                                                             StackStep);
  } else {
    SetAbilirResetTimer();
  }
}

void MigmarAttackController::SetAbilirResetTimer() {
  const float longRage = AttackTargeting::Stat(_relatedPlayer, Enums::StatTypes::LongRage);
  engine::Debug::Log("resettime{0}", longRage + 3);
  // LongRage 0 gives 5 seconds and LongRage 1 gives 10. Each landed strike replaces the timer, so
  // the time counts from the latest one.
  _resetAbilityTimer = net::TickTimer::CreateFromSeconds(Runner(), 5 + 5 * longRage);
}

void MigmarAttackController::FixedUpdateNetwork() {
  // _canStartCount is needed because a timer that was never started also passes this test; without
  // the flag the multipliers would be set to 1 on every tick of a hero who is not raging.
  if (!_canStartCount || !HasStateAuthority() || !_resetAbilityTimer.ExpiredOrNotRunning(Runner())) return;
  _abilityCount = 0;
  _canStartCount = false;
  SetBarWidth(0);
  if (PlayerStateMachine* machine = _relatedPlayer ? _relatedPlayer->StateMachine() : nullptr) {
    machine->MoveState()->SetPlayerMovementMultiplier(1);
    machine->AttackState()->SetPlayerAttackSpeedMultiplier(1);
  }
}

engine::Routine MigmarAttackController::LaunchMelee() {
  if (_relatedPlayer)
    if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController()) anim->RPC_PlayAttackAnim();
  co_await engine::WaitForSeconds(_attackDelayTime);
  for (int i = 0; i < _attackCount; ++i) {
    // The hero may have despawned during the wait, so this is tested before the runner and object
    // are used. The search is repeated for each strike, and the routine ends at the first one that
    // finds no valid target.
    if (!IsSpawned()) co_return;
    AreaControl();
    if (!Utilities::IsObjectValid(_target)) co_return;
    AttackTargeting::AnnounceShot(_relatedPlayer, "strike");
    AttackTarget(&_target->GetTransform(), AttackTargeting::Damage(_relatedPlayer));
  }
}

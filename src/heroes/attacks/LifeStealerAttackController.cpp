/*
 * Runs a delayed strike that also heals the hero, and draws a beam to the target. AttackStart
 * plays the animation and AreaControl arms the delay timer if a visible enemy is in range.
 * FixedUpdateNetwork refreshes the shared hit list while the animation is active and calls
 * StartAttack when the timer expires. StartAttack sets _canActiveLine, and from then on the
 * network tick redraws the beam through RPC_LineRendererController until that flag is cleared.
 * Strike and beam each pick the nearest entry of _hits, so both depend on the last range query.
 */
#include "heroes/attacks/LifeStealerAttackController.h"

#include "common/Utilities.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackTargeting.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Rpc.h"

// Both beam ends are children of the hero and start hidden; ActiveEffects and DeactiveEffects
// switch them as a pair.
void LifeStealerAttackController::Awake() {
  _beginEffect = engine::GameObject::Create("BeamBegin", &GetTransform());
  _endEffect = engine::GameObject::Create("BeamEnd", &GetTransform());
  _beginEffect->SetActive(false);
  _endEffect->SetActive(false);
  _hits.reserve(16);
}

void LifeStealerAttackController::ResetState() {
  _attackDelayTimer = net::TickTimer::None();
  _canActiveLine = false;
  _isAnimationActive = false;
  _beamShown = false;
}

void LifeStealerAttackController::Spawned() { _relatedPlayer = GetComponent<IPlayer>(); }

// Truncation drops the fraction: damage 10 gives 2.5 and heals 2, while damage 3 gives 0.75 and
// heals 0.
int LifeStealerAttackController::HealFor(int damage) { return engine::TruncToInt(static_cast<float>(damage) * 0.25f); }

void LifeStealerAttackController::SetIdleFromAttack(bool idle) {
  if (!_relatedPlayer) return;
  if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController())
    if (engine::Animator* animator = anim->PlayerAnimator.Get()) animator->SetBool("IdleFromAttack", idle);
}

void LifeStealerAttackController::AttackStart() {
  AttackTargeting::AnnounceStart(_relatedPlayer);
  if (_relatedPlayer)
    if (PlayerAnimationController* anim = _relatedPlayer->PlayerAnimController()) anim->RPC_PlayAttackAnim();
  SetIdleFromAttack(false);
  // From here each network tick checks that a visible enemy remains; once none does, the tick
  // clears this flag and sets IdleFromAttack back to true.
  _isAnimationActive = true;
  AreaControl();
}

void LifeStealerAttackController::AreaControl() {
  AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                              _hits);
  // The delay is armed only with a visible enemy in range, so an attack started with nobody in
  // sight plays its animation but schedules no strike. The empty test spares the sight check.
  if (!_hits.empty() && Utilities::GetClosestVisibleEnemy(GetTransform(), _hits))
    _attackDelayTimer = AttackTargeting::DelayTimer(Runner(), _attackDelayTime,
                                                    _relatedPlayer ? _relatedPlayer->PlayerAnimController() : nullptr);
}

void LifeStealerAttackController::FixedUpdateNetwork() {
  if (_canActiveLine)
    RPC_LineRendererController();
  else
    DeactiveEffects();
  // The query is repeated every tick while the animation is active, so a strike falling due on the
  // same tick picks its target from fresh hits rather than from those gathered at the start.
  if (_isAnimationActive) {
    AttackTargeting::RangeQuery(Runner(), GetTransform().GetPosition(), _relatedPlayer, Object()->InputAuthority(),
                                _hits);
    if (!Utilities::GetClosestVisibleEnemy(GetTransform(), _hits)) {
      _isAnimationActive = false;
      SetIdleFromAttack(true);
      return;
    }
  }
  if (_attackDelayTimer.Expired(Runner())) {
    // Clearing the timer first makes the strike happen once per arming; an expired timer left in
    // place would strike again on the next tick.
    _attackDelayTimer = net::TickTimer::None();
    StartAttack();
  }
}

void LifeStealerAttackController::StartAttack() {
  // Unlike the checks that arm the delay and keep the animation going, this choice takes the
  // nearest hit without a sight test.
  engine::Transform* target = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!target) {
    _canActiveLine = false;
    return;
  }
  _canActiveLine = true;
  AttackTargeting::FaceTarget(GetTransform(), target->GetPosition());
  const int damage = AttackTargeting::Damage(_relatedPlayer);
  engine::GameObject& hit = target->GetGameObject();
  // Used for the sound alone. A target that has IHittable does not count as an enemy here even if
  // it also has IEnemyHitSource, and the sound plays just for the peer with input authority over
  // the hero.
  const bool enemy = !hit.GetComponent<IHittable>() && hit.GetComponent<IEnemyHitSource>();
  AttackTargeting::StrikeHittableFirst(&hit, _relatedPlayer, damage);
  if (enemy && Object()->HasInputAuthority() && _relatedPlayer)
    if (PlayerSoundController* sound = _relatedPlayer->PlayerSoundController())
      sound->PlayStateSound(Enums::GameplaySoundTypes::Attack);
  // The heal comes whatever was hit; a quarter that truncates to nothing shows no heal.
  const int heal = HealFor(damage);
  if (heal > 0 && _relatedPlayer)
    if (PlayerLifeController* life = _relatedPlayer->PlayerLifeController()) {
      life->RPC_ChangePlayerLife(heal, false);
      HeroAttackEvents::OnLifeHealed.Raise(Object(), heal);
    }
}

void LifeStealerAttackController::RPC_LineRendererController() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_LineRendererController)) return;
  engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  if (!nearest) {
    DeactiveEffects();
    return;
  }
  PlayerStateMachine* machine = _relatedPlayer ? _relatedPlayer->StateMachine() : nullptr;
  const engine::Vector3 move = machine ? machine->PlayerMoveDirection : engine::Vector3::Zero();
  // The beam needs at least one of x and z to be exactly 0: a move of (1, 0, 0) keeps it, (0.5, 0,
  // 0.5) drops it. Dropping also clears _canActiveLine, so the beam stays off until another strike
  // finds a target. With no state machine the move counts as zero and the beam shows.
  if (move.x == 0 || move.z == 0) {
    // The start must be placed before the end, because SetSecondPositions takes its height from
    // _firstTransformPosition.
    SetFirstPositions();
    ActiveEffects();
    SetSecondPositions(*nearest);
  } else {
    _canActiveLine = false;
    DeactiveEffects();
  }
}

void LifeStealerAttackController::ActiveEffects() {
  if (_beginEffect) _beginEffect->SetActive(true);
  if (_endEffect) _endEffect->SetActive(true);
  _beamShown = true;
}

void LifeStealerAttackController::DeactiveEffects() {
  if (_beginEffect) _beginEffect->SetActive(false);
  if (_endEffect) _endEffect->SetActive(false);
  _beamShown = false;
}

void LifeStealerAttackController::SetFirstPositions() {
  const engine::Transform& model = GetTransform();
  _firstTransformPosition = model.GetPosition() + engine::Vector3{0, _firstPositionY, 0} + model.Forward() * 0.1f;
  if (_beginEffect) _beginEffect->GetTransform().SetPosition(_firstTransformPosition);
}

void LifeStealerAttackController::SetSecondPositions(const engine::Transform& closestEnemy) {
  engine::Vector3 end = closestEnemy.GetPosition();
  // The offset runs along world x, whichever way the enemy or hero faces. The height comes from
  // the beam's start, not from the enemy: with the hero at y 0 and the default fields, the start
  // is at 0.5 and the end at 0.7.
  end.x += _closestEnemyBack;
  end.y = _firstTransformPosition.y + yAxisValue;
  _closestEnemyPos = end;
  if (_endEffect) _endEffect->GetTransform().SetPosition(end + _endEffect->GetTransform().Forward() * 0.1f);
}

/*
 * Each RPC method has two halves: the NET_RPC guard sends the call and returns, and the code below
 * it runs on the peers that carry it out. There the animator is driven for everyone, while sound
 * goes through OwnerSound and is heard only by the hero's owner. Separately, stat changes arrive
 * through a subscription made in Spawned and dropped in Despawned, and feed the speed multipliers.
 * The attack sequence number is a plain field, so each peer counts its own.
 */
#include "heroes/PlayerAnimationController.h"

#include "heroes/Player.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/net/Rpc.h"

void PlayerAnimationController::Awake() {
  _player = GetComponent<Player>();
  PlayerAnimator = GetGameObject().GetComponentInChildren<engine::Animator>();
}

void PlayerAnimationController::ResetState() {
  _attackAnimNumber = 0;
  _attackSpeedMultiplier = 1;
  _moveSpeedMultiplier = 1;
}

void PlayerAnimationController::Spawned() {
  _player = GetComponent<Player>();
  auto* stats = GetComponent<SkillStatController>();
  // The owner follows each stat change for the whole life of the hero. The branch below reacts
  // only to StatTypes::None, the value that stands for the whole sheet rather than a single stat.
  if (HasInputAuthority() && stats)
    _statSubscription = stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) { StatsChanged(s); });
  else if (stats)
    // Heroes owned elsewhere (bots) keep the multipliers of their spawn-time stats; the sheet is laid
    // down later in this same spawn, so they take that laying-down (and no later change).
    _statSubscription = stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes s) {
      if (s == Enums::StatTypes::None) StatsChanged(s);
    });
  _attackSpeedMultiplier = 1;
  // Computes the multipliers at once from whatever stats exist now, without waiting for the first
  // event. If there is no stat component, the call returns early and the 1 set above stays.
  StatsChanged(Enums::StatTypes::None);
}

// The handlers capture this, so the subscription must not outlive the hero's time in the match.
void PlayerAnimationController::Despawned(net::NetworkRunner*, bool) { _statSubscription = engine::Subscription(); }

// Returns null on peers without input authority, and also when the component is absent, so callers
// must test the result.
PlayerSoundController* PlayerAnimationController::OwnerSound() const {
  return HasInputAuthority() ? GetComponent<PlayerSoundController>() : nullptr;
}

// The argument is ignored: any change recomputes both multipliers. With the default factors 1 and
// 0.5, an attack speed of 1.5 gives 1.5 and a move speed of 4 gives 2. The fields are set even
// without an animator, since attack timing reads them too.
void PlayerAnimationController::StatsChanged(Enums::StatTypes) {
  auto* stats = GetComponent<SkillStatController>();
  if (!stats) return;
  _attackSpeedMultiplier = _defaultAttackSpeedMultiplier * stats->GetStatValue(Enums::StatTypes::AttackSpeed);
  _moveSpeedMultiplier = stats->GetStatValue(Enums::StatTypes::MoveSpeed) * _defaultMoveSpeedMultiplier;
  if (engine::Animator* animator = PlayerAnimator.Get()) {
    animator->SetFloat("AttackSpeedMultiplier", _attackSpeedMultiplier);
    animator->SetFloat("MoveSpeedMultiplier", _moveSpeedMultiplier);
  }
}

void PlayerAnimationController::RPC_PlayIdleAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayIdleAnim)) return;
  if (engine::Animator* animator = PlayerAnimator.Get()) {
    animator->SetBool("Run", false);
    animator->SetBool("Idle", true);
  }
  if (PlayerSoundController* sound = OwnerSound()) sound->StopStateSound();
}

void PlayerAnimationController::RPC_PlayRunAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayRunAnim)) return;
  engine::Animator* animator = PlayerAnimator.Get();
  // The clip check skips an animator that has nothing playing yet; the footstep sound below does
  // not depend on it.
  if (animator && animator->HasCurrentClip()) {
    animator->SetBool("Idle", false);
    animator->Play("Run");
  }
  if (PlayerSoundController* sound = OwnerSound()) sound->PlayStateSound(Enums::GameplaySoundTypes::Footstep);
}

std::string PlayerAnimationController::NextAttackStateName() {
  if (attackAnimCount <= 0) return "Attack";
  if (RandomAttack) {
    const int k = engine::Random::Range(0, attackAnimCount);
    // State 0 has no number in its name: k = 0 gives "Attack" and k = 2 gives "Attack2".
    return k == 0 ? std::string("Attack") : "Attack" + std::to_string(k);
  }
  // The stated alternation: "Attack1", then plain "Attack", and again; "Attack2" is never played.
  _attackAnimNumber += 1;
  // Starting from 0, the first call counts to 1 and returns "Attack1"; the second counts to 2,
  // falls through, resets to 0 and returns "Attack".
  if (_attackAnimNumber <= 1) return "Attack" + std::to_string(_attackAnimNumber);
  _attackAnimNumber = 0;
  return "Attack";
}

void PlayerAnimationController::RPC_PlayAttackAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayAttackAnim)) return;
  const std::string state = NextAttackStateName();
  if (engine::Animator* animator = PlayerAnimator.Get()) animator->Play(state);
  if (PlayerSoundController* sound = OwnerSound()) sound->PlayStateSound(Enums::GameplaySoundTypes::Attack);
}

void PlayerAnimationController::RPCPlayerDeadAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPCPlayerDeadAnim)) return;
  // The looping state sound is stopped first, so footsteps do not run on under the death
  // animation.
  if (PlayerSoundController* sound = OwnerSound()) sound->StopStateSound();
  if (engine::Animator* animator = PlayerAnimator.Get()) animator->Play("Die");
}

void PlayerAnimationController::RPC_PlayGetHitAnim() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_PlayGetHitAnim)) return;
  if (engine::Animator* animator = PlayerAnimator.Get()) animator->Play("Attack");
}

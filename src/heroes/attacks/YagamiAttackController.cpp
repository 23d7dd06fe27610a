/*
 * Turns an attack into a beam with one delayed hit. AttackStart looks for enemies, and if one is
 * visible it faces the nearest, plays the animation and starts the delay timer. From then on
 * FixedUpdateNetwork, on the host, picks the nearest enemy again each tick, moves the beam to it
 * and strikes when the timer expires. _canAttackStart links the two halves: AreaControl sets it,
 * and StopBeam or a search that finds nobody clears it.
 */
#include "heroes/attacks/YagamiAttackController.h"

#include "common/Utilities.h"
#include "heroes/Player.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerSoundController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"

bool YagamiAttackController::PlaysAnimation(int animCount, float attackSpeed) {
  const int n = engine::TruncToInt(attackSpeed);
  if (n == 0) return animCount == 0;
  return engine::Mod(animCount, n) == 0;
}

void YagamiAttackController::Spawned() {
  HeroAttackController::Spawned();
  engine::Transform& t = GetTransform();
  // A child that is not found leaves its reference empty; the beam code checks each reference
  // before use and goes on without that part.
  if (engine::Transform* begin = t.Find("BeamBegin")) _beginEffect = &begin->GetGameObject();
  if (engine::Transform* end = t.Find("BeamEnd")) _endEffect = &end->GetGameObject();
  if (engine::Transform* beam = t.Find("Beam"))
    _lineRenderer = beam->GetGameObject().GetComponent<engine::LineRenderer>();
  _attackBeginEffectTransform = t.Find("BeamStart");
  if (engine::LineRenderer* line = _lineRenderer.Get()) {
    line->StartWidth = BeamWidth;
    line->EndWidth = BeamWidth;
    // PlaceBeam writes points 0 and 1, so the line needs exactly these two.
    line->SetPositionCount(2);
  }
  _canAttackStart = false;
  _isAnimationActive = false;
  _animCount = 0;
  _attackDelayTimer = net::TickTimer::None();
  SetBeamShown(false);
}

void YagamiAttackController::AttackStart() {
  AnnounceAttackStart();
  engine::Debug::Log("attackstart");
  AreaControl();
}

void YagamiAttackController::AreaControl() {
  // Visibility only decides whether the attack starts. The enemy faced is the nearest of all hits,
  // which need not be the visible one.
  if (RangeQuery(_hits) > 0 && Utilities::GetClosestVisibleEnemy(GetTransform(), _hits)) {
    _canAttackStart = true;
    if (engine::Transform* nearest = Utilities::GetClosesTransformInHits(GetTransform(), _hits))
      FaceHorizontally(nearest->GetPosition());
    // Comes before the delay is worked out, because the first attack sets the multiplier that the
    // delay is scaled by.
    AttackAnimation();
    std::optional<float> delay = AnimationScaledDelay(_attackDelayTime);
    _attackDelayTimer = delay ? net::TickTimer::CreateFromSeconds(Runner(), *delay) : net::TickTimer::None();
    engine::Debug::Log("detected");
    return;
  }
  engine::Debug::Log("undetected");
  _canAttackStart = false;
}

void YagamiAttackController::AttackAnimation() {
  Player* hero = RelatedPlayer();
  PlayerAnimationController* anim = hero ? hero->PlayerAnimController() : nullptr;
  engine::Animator* animator = anim ? anim->PlayerAnimator.Get() : nullptr;
  if (_animCount == 0 && animator) animator->SetFloat("AttackSpeedMultiplier", 1);
  if (PlaysAnimation(_animCount, Stat(Enums::StatTypes::AttackSpeed))) PlayAttackAnim();
  // Counted after the check, so the first attack is number 0 and plays at any speed.
  ++_animCount;
  SetAnimatorBool("IdleFromAttack", false);
  _isAnimationActive = true;
}

void YagamiAttackController::SetAnimatorBool(const char* name, bool value) {
  Player* hero = RelatedPlayer();
  PlayerAnimationController* anim = hero ? hero->PlayerAnimController() : nullptr;
  if (engine::Animator* animator = anim ? anim->PlayerAnimator.Get() : nullptr) animator->SetBool(name, value);
}

void YagamiAttackController::FixedUpdateNetwork() {
  if (!HasStateAuthority() || !_canAttackStart) return;
  // The search is repeated each tick, so the beam and the hit go to whoever is nearest now, not to
  // the enemy that was faced at the start.
  RangeQuery(_hits);
  _closestEnemy = Utilities::GetClosesTransformInHits(GetTransform(), _hits);
  engine::Transform* enemy = _closestEnemy.Get();
  if (!enemy) {
    SetAnimatorBool("IdleFromAttack", true);
    StopBeam();
    _closestEnemy.Reset();
    return;
  }
  Player* hero = RelatedPlayer();
  PlayerStateMachine* machine = hero ? hero->StateMachine() : nullptr;
  const engine::Vector3 move = machine ? machine->PlayerMoveDirection : engine::Vector3{};
  // True when standing still or moving along one axis: (0.5, 0, 0) keeps the beam, (0.5, 0, 0.5)
  // puts it out before the hit is dealt.
  if (move.z == 0 || move.x == 0) {
    PlaceBeam(*enemy);
    SetBeamShown(true);
    if (_attackDelayTimer.Expired(Runner())) {
      // Cleared before the hit, so each start deals damage once while the beam itself stays lit.
      _attackDelayTimer = net::TickTimer::None();
      StartAttack();
    }
    return;
  }
  StopBeam();
  SetAnimatorBool("IdleFromAttack", true);
}

void YagamiAttackController::StopBeam() {
  SetBeamShown(false);
  _canAttackStart = false;
}

void YagamiAttackController::PlaceBeam(const engine::Transform& enemy) {
  engine::Transform* begin = _attackBeginEffectTransform.Get();
  const engine::Vector3 from = begin ? begin->GetPosition() : GetTransform().GetPosition();
  if (engine::GameObject* effect = _beginEffect.Get()) effect->GetTransform().SetPosition(from);
  engine::GameObject* endEffect = _endEffect.Get();
  if (!endEffect) return;
  engine::Transform& end = endEffect->GetTransform();
  engine::Vector3 to = enemy.GetPosition() - end.Forward() * 0.2f;
  // The end is held 0.2 above the start height whatever the enemy's own height, so the beam stays
  // almost level.
  to.y = from.y + 0.2f;
  end.SetPosition(to);
  if (engine::LineRenderer* line = _lineRenderer.Get()) {
    line->SetPosition(0, begin ? begin->GetLocalPosition() : engine::Vector3::Zero());
    line->SetPosition(1, end.GetLocalPosition());
  }
}

void YagamiAttackController::SetBeamShown(bool shown) {
  if (engine::GameObject* effect = _beginEffect.Get()) effect->SetActive(shown);
  if (engine::GameObject* effect = _endEffect.Get()) effect->SetActive(shown);
  if (engine::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(shown);
}

bool YagamiAttackController::IsBeamShown() const {
  engine::LineRenderer* line = _lineRenderer.Get();
  return line && line->IsShown();
}

void YagamiAttackController::StartAttack() {
  engine::Transform* enemy = _closestEnemy.Get();
  if (!enemy) return;
  const int damage = DamageStat();
  AnnounceShot("beam");
  const AttackHitDispatch::Result result =
      AttackHitDispatch::Hit(&enemy->GetGameObject(), damage, HeroObject(), AttackHitDispatch::Order::HittableFirst);
  Player* hero = RelatedPlayer();
  if (!hero) return;
  if (result == AttackHitDispatch::Result::Enemy && hero->PlayerSoundController())
    hero->PlayerSoundController()->PlayStateSound(Enums::GameplaySoundTypes::Attack);
  if (PlayerLifeController* life = hero->PlayerLifeController()) {
    // The heal is measured, not assumed: at 95 of 100 life a damage of 20 raises the event with 5,
    // and at full life no event is raised.
    const float before = life->CurrentLife();
    life->RPC_ChangePlayerLife(damage, false);
    const int healed = engine::TruncToInt(life->CurrentLife() - before);
    if (healed > 0) HeroAttackEvents::OnLifeHealed.Raise(HeroObject(), healed);
  }
}

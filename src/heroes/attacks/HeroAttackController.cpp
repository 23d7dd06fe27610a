/*
 * Gives attack controllers null-tolerant access to their hero, along with the shared query, spawn
 * and event helpers. Spawned must run first: it fills _relatedPlayer, and until then stats read 0,
 * the speed multiplier is 1 and the hero counts as dead. The hero's stat, animation and state
 * parts are looked up anew on each call, so only the Player reference and the layer mask are kept.
 */
#include "heroes/attacks/HeroAttackController.h"

#include "heroes/Player.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackQueries.h"
#include "heroes/attacks/AttackSpawner.h"
#include "heroes/attacks/AttackTiming.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"

void HeroAttackController::Spawned() {
  _enemyLayerMask = AttackQueries::EnemyMask();
  _relatedPlayer = GetComponent<Player>();
}

float HeroAttackController::Stat(Enums::StatTypes stat) const {
  Player* hero = _relatedPlayer.Get();
  SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  // A missing hero or stat controller reads as 0, which gives RangeQuery a radius of 0 and
  // DamageStat a damage of 0.
  return stats ? stats->GetStatValue(stat) : 0.0f;
}

int HeroAttackController::DamageStat() const { return engine::TruncToInt(Stat(Enums::StatTypes::Damage)); }

int HeroAttackController::SphereQuery(const engine::Vector3& center, float radius, HitList& hits) {
  return AttackQueries::Sphere(Runner(), center, radius, Object()->InputAuthority(), hits);
}

int HeroAttackController::RangeQuery(HitList& hits) {
  return SphereQuery(GetTransform().GetPosition(), Stat(Enums::StatTypes::Range), hits);
}

void HeroAttackController::FaceHorizontally(const engine::Vector3& target) {
  engine::Vector3 look = target - GetTransform().GetPosition();
  // Dropping the height keeps the hero upright. A target straight above then leaves a near-zero
  // vector with no direction to look in, which the next check turns away.
  look.y = 0;
  if (look.Magnitude() <= 1e-5f) return;
  GetTransform().SetRotation(engine::Quaternion::LookRotation(look));
}

void HeroAttackController::PlayAttackAnim() {
  Player* hero = _relatedPlayer.Get();
  if (PlayerAnimationController* anim = hero ? hero->PlayerAnimController() : nullptr) anim->RPC_PlayAttackAnim();
}

float HeroAttackController::AttackSpeedMultiplier() const {
  Player* hero = _relatedPlayer.Get();
  PlayerAnimationController* anim = hero ? hero->PlayerAnimController() : nullptr;
  return anim ? anim->AttackSpeedMultiplier() : 1.0f;
}

std::optional<float> HeroAttackController::AnimationScaledDelay(float base) const {
  // For example, a base of 0.2 s at multiplier 2 gives 0.1 s, so a faster animation brings the
  // shot forward with it.
  return AttackTiming::Divided(base, AttackSpeedMultiplier());
}

bool HeroAttackController::InAttackState() const {
  Player* hero = _relatedPlayer.Get();
  PlayerStateMachine* machine = hero ? hero->StateMachine() : nullptr;
  // The check on CurrentState keeps two null states from comparing equal and passing for an
  // attack.
  return machine && machine->CurrentState() && machine->CurrentState() == machine->AttackState();
}

bool HeroAttackController::HeroMoving() const {
  Player* hero = _relatedPlayer.Get();
  PlayerStateMachine* machine = hero ? hero->StateMachine() : nullptr;
  return machine && machine->HasMoveInput();
}

bool HeroAttackController::HeroDead() const {
  Player* hero = _relatedPlayer.Get();
  return !hero || hero->IsDead();
}

net::NetworkObject* HeroAttackController::HeroObject() const {
  net::NetworkObject* obj = Object();
  // An invalid object becomes null here, so listeners to the Announce events can receive null for
  // the hero.
  return obj && obj->IsValid() ? obj : nullptr;
}

net::NetworkObject* HeroAttackController::SpawnNamed(const std::string& templateName, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation) {
  return AttackSpawner::Spawn(Runner(), templateName, position, rotation, GetGameObject().GetName());
}

net::NetworkObject* HeroAttackController::SpawnEffect(const std::string& templateName, const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
  return AttackSpawner::SpawnEffect(Runner(), templateName, position, rotation, GetGameObject().GetName());
}

void HeroAttackController::AnnounceAttackStart() { HeroAttackEvents::OnAttackStarted.Raise(HeroObject()); }

void HeroAttackController::AnnounceShot(const std::string& what) { HeroAttackEvents::OnShot.Raise(HeroObject(), what); }

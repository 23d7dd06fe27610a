/*
 * Gathers the steps of a hero attack as stateless helpers: find the enemies in range, face one,
 * time the delay, strike and announce. Stats and attack speed are read from the hero's parts at
 * each call, and where those are absent the helpers fall back to 0, the base delay or a null
 * attacker.
 */
#include "heroes/attacks/AttackTargeting.h"

#include <cmath>

#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/SkillStatController.h"
#include "heroes/attacks/AttackHitDispatch.h"
#include "heroes/attacks/AttackQueries.h"
#include "heroes/attacks/HeroAttackEvents.h"
#include "heroes/attacks/MeleeStrike.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkRunner.h"

int AttackTargeting::EnemyLayerMask() { return AttackQueries::EnemyMask(); }

int AttackTargeting::RangeQuery(net::NetworkRunner* runner, const engine::Vector3& center, const IPlayer* hero,
                                net::PlayerRef player, HitList& hits) {
  hits.clear();
  // With no hero or stat table the range reads 0, which Sphere turns into an empty result.
  return AttackQueries::Sphere(runner, center, Stat(hero, Enums::StatTypes::Range), player, hits);
}

void AttackTargeting::FaceTarget(engine::Transform& self, const engine::Vector3& target) {
  const engine::Vector3 from = self.GetPosition();
  const engine::Vector3 flat{target.x - from.x, 0, target.z - from.z};
  // A target within about 0.00001 units horizontally, such as one straight overhead, gives no
  // direction to look along, so the present rotation stays.
  if (flat.SqrMagnitude() < 1e-10f) return;
  self.SetRotation(engine::Quaternion::LookRotation(flat));
}

float AttackTargeting::DelaySeconds(float baseSeconds, const PlayerAnimationController* animation) {
  const float multiplier = animation ? animation->AttackSpeedMultiplier() : 1.0f;
  // Written as a negation so that NaN is caught too. A base of 0.6 s with a multiplier of 1.5
  // gives 0.4 s.
  if (!(multiplier > 0) || !std::isfinite(multiplier)) return baseSeconds;
  return baseSeconds / multiplier;
}

net::TickTimer AttackTargeting::DelayTimer(const net::NetworkRunner* runner, float baseSeconds,
                                           const PlayerAnimationController* animation) {
  return net::TickTimer::CreateFromSeconds(runner, DelaySeconds(baseSeconds, animation));
}

float AttackTargeting::Stat(const IPlayer* hero, Enums::StatTypes stat) {
  SkillStatController* stats = hero ? hero->SkillStatController() : nullptr;
  return stats ? stats->GetStatValue(stat) : 0.0f;
}

int AttackTargeting::StatInt(const IPlayer* hero, Enums::StatTypes stat) {
  // The fraction is dropped, not rounded: 7.9 becomes 7.
  return engine::TruncToInt(Stat(hero, stat));
}

engine::Vector3 AttackTargeting::RotateYaw(const engine::Vector3& forward, float degrees) {
  return engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) * forward;
}

bool AttackTargeting::IsTargetInFront(const engine::Transform& self, const engine::Vector3& target) {
  return MeleeStrike::IsTargetInFront(self, target);
}

bool AttackTargeting::StrikeHittableFirst(engine::GameObject* target, const IPlayer* hero, int damage) {
  // Without a hero the hit still goes through, with a null attacker. True means a contract was
  // found and the damage passed to it, not that the target lost life.
  return AttackHitDispatch::Hit(target, damage, hero ? hero->NetworkObj() : nullptr,
                                AttackHitDispatch::Order::HittableFirst) != AttackHitDispatch::Result::Nothing;
}

bool AttackTargeting::StrikeLifeFirst(engine::GameObject* target, const IPlayer* hero, int damage) {
  return AttackHitDispatch::Hit(target, damage, hero ? hero->NetworkObj() : nullptr,
                                AttackHitDispatch::Order::LifeFirst) != AttackHitDispatch::Result::Nothing;
}

void AttackTargeting::AnnounceStart(const IPlayer* hero) {
  HeroAttackEvents::OnAttackStarted.Raise(hero ? hero->NetworkObj() : nullptr);
}

void AttackTargeting::AnnounceShot(const IPlayer* hero, const std::string& what) {
  HeroAttackEvents::OnShot.Raise(hero ? hero->NetworkObj() : nullptr, what);
}

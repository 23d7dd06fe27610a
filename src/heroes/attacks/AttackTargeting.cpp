#include "heroes/attacks/AttackTargeting.h"

#include <cmath>

#include "common/AppConstants.h"
#include "heroes/IEnemyHitSource.h"
#include "heroes/IHittable.h"
#include "heroes/IPlayer.h"
#include "heroes/PlayerAnimationController.h"
#include "heroes/SkillStatController.h"
#include "platform/engine/Numbers.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"

using GromvarConstants::AppConstants;

int AttackTargeting::EnemyLayerMask() {
  const int layer = physics::LayerMask::NameToLayer(AppConstants::EnemyLayerName);
  return layer < 0 ? 0 : 1 << layer;
}

int AttackTargeting::RangeQuery(net::NetworkRunner* runner, const engine::Vector3& center, const IPlayer* hero,
                                net::PlayerRef player, HitList& hits) {
  hits.clear();
  if (!runner) return 0;
  const float range = Stat(hero, Enums::StatTypes::Range);
  if (!(range > 0) || !std::isfinite(range)) return 0;
  return runner->LagCompensation().OverlapSphere(center, range, player, hits, EnemyLayerMask());
}

void AttackTargeting::FaceTarget(engine::Transform& self, const engine::Vector3& target) {
  const engine::Vector3 from = self.GetPosition();
  const engine::Vector3 flat{target.x - from.x, 0, target.z - from.z};
  if (flat.SqrMagnitude() < 1e-10f) return;
  self.SetRotation(engine::Quaternion::LookRotation(flat));
}

float AttackTargeting::DelaySeconds(float baseSeconds, const PlayerAnimationController* animation) {
  const float multiplier = animation ? animation->AttackSpeedMultiplier() : 1.0f;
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
  return engine::TruncToInt(Stat(hero, stat));
}

engine::Vector3 AttackTargeting::RotateYaw(const engine::Vector3& forward, float degrees) {
  return engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) * forward;
}

bool AttackTargeting::IsTargetInFront(const engine::Transform& self, const engine::Vector3& target) {
  engine::Vector3 to = target - self.GetPosition();
  engine::Vector3 facing = self.Forward();
  const float toLength = to.Magnitude();
  const float facingLength = facing.Magnitude();
  if (toLength < 0.00001f || facingLength < 0.00001f) return false;
  return engine::Vector3::Dot(to / toLength, facing / facingLength) > 0;
}

bool AttackTargeting::StrikeHittableFirst(engine::GameObject* target, const IPlayer* hero, int damage) {
  if (!target) return false;
  if (auto* hittable = target->GetComponent<IHittable>()) {
    hittable->Damaged(damage);
    return true;
  }
  if (auto* enemy = target->GetComponent<IEnemyHitSource>()) {
    enemy->RPC_EnemyDamaged(hero ? hero->NetworkObj() : nullptr, damage, nullptr);
    return true;
  }
  return false;
}

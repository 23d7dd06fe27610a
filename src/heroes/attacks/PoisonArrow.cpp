/*
 * Leaves a cloud at each enemy hit, then aims the arrow at another enemy or destroys it.
 */
#include "heroes/attacks/PoisonArrow.h"

#include "common/Utilities.h"
#include "heroes/attacks/AttackSpawner.h"
#include "heroes/attacks/PoisonAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkObject.h"

void PoisonArrow::OnEnemyHit(engine::Transform& enemy) {
  if (_CloudEffect.empty()) return;
  net::NetworkObject* cloud = AttackSpawner::Spawn(Runner(), _CloudEffect, enemy.GetPosition(),
                                                   engine::Quaternion::Identity(), GetGameObject().GetName());
  if (!cloud) return;
  if (auto* area = cloud->GetGameObject().GetComponent<PoisonAreaController>()) area->Init(_owner.Get());
}

void PoisonArrow::CheckRichocetJumps() {
  // With a stat of 1.5 the arrow may jump at counts 0 and 1, so twice in all.
  if (!(_owner.Stat(Enums::StatTypes::Ricochet) > static_cast<float>(_currentJumpCount))) {
    DestroyMissile();
    return;
  }
  Overlap(_jumpSearchRange, _hits);
  ++_currentJumpCount;
  engine::Transform* next = Utilities::GetClosestVisibleEnemy(GetTransform(), _hits, _lastContactedEnemy.Get());
  // The search leaves out just the last enemy, so the nearest may be one hit earlier; that ends
  // the arrow, and no farther enemy is tried.
  if (!next || GetCharacterControl(next)) {
    DestroyMissile();
    return;
  }
  AimAt(next->GetPosition());
}

/*
 * Keeps one marked enemy with its stack count, and turns a stack count into the damage of that
 * hit.
 */
#include "heroes/attacks/NoirsanAttackController.h"

#include "platform/engine/Numbers.h"

void NoirsanAttackController::ResetState() {
  DefaultRangeAttackContoller::ResetState();
  _targetEnemy.Reset();
  _damageCount = 0;
}

int NoirsanAttackController::MarkHit(net::NetworkObject* enemy, engine::Ref<net::NetworkObject>& previousMark) {
  previousMark.Reset();
  net::NetworkObject* marked = _targetEnemy.Get();
  if (marked && marked == enemy) {
    if (_damageCount < MaxStacks) ++_damageCount;
    return _damageCount;
  }
  _damageCount = 0;
  if (marked) previousMark = marked;
  _targetEnemy = enemy;
  return _damageCount;
}

int NoirsanAttackController::StackedDamage(int base, int stacks) {
  int damage = base;
  // Each step is cut to an integer: base 12 with 3 stacks runs 12, 14, 16, 19, while a base of 4
  // stays 4.
  for (int i = 0; i < stacks; ++i)
    damage = engine::SaturatingToInt(static_cast<double>(damage) + engine::TruncToInt(damage * 0.2));
  return damage;
}

#pragma once
// The try-out match's enemy-attack switch: its controls set it, the try-out enemies read it. Off
// (enemies attack) while no try-out controls are up.
class TrySceneSwitch {
 public:
  static bool IsEnemyAttackDisabled() { return _enemyAttackDisabled; }
  static void SetEnemyAttackDisabled(bool disabled) { _enemyAttackDisabled = disabled; }

 private:
  static inline bool _enemyAttackDisabled = false;
};

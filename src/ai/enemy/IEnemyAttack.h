#pragma once
// One enemy's attack: the state machine calls Attack() each time its attack timer runs out with a
// target in range, right after the attack animation started.
class IEnemyAttack {
 public:
  virtual ~IEnemyAttack() = default;
  virtual void Attack() = 0;
  virtual void Stop() = 0;
};

#pragma once
// An enemy's periodic area attack, switched on when the enemy activates and off when it pauses or dies.
class IEnemyAura {
 public:
  virtual ~IEnemyAura() = default;
  virtual void RPC_Attack() = 0;
  virtual void RPC_Stop() = 0;
};

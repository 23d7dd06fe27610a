#pragma once
// A summon fighting for a hero: the enemy's life tells it when its own blow killed an enemy.
class ISummonAttacker {
 public:
  virtual ~ISummonAttacker() = default;
  virtual void SummonKilledEnemy() = 0;
};

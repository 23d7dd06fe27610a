#pragma once
// The damage entry of a damageable object that is neither a hero nor an enemy (minions, summons).
class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual void Damaged(int damage) = 0;
};

#pragma once
// The damage entry of a damageable object that is neither a hero nor an enemy (minions, summons).
// Declared with the heroes, whose attacks and summons use it; enemy attacks resolve it too.
class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual void Damaged(int damage) = 0;
};

#pragma once
// The floating texts of a fight as state: over a hero (heal, dodge, critical, stun, damage) or over an
// enemy (its damage number). Each text is a pooled slot that shows its text over its target's object
// for its life on game time; then the slot is reused. A text whose target was despawned or destroyed is
// dropped. The pool spawns no networked object, so texts never touch the simulation.
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/net/NetworkObject.h"

class FloatingTexts {
 public:
  struct View {
    Enums::PlayerTextType Type = Enums::PlayerTextType::Damage;
    // An enemy's damage number rather than a hero text.
    bool EnemyNumber = false;
    std::string Text;
    engine::Color Color;
    // The label's local offset from its anchor.
    engine::Vector3 Offset;
    double ShownAt = 0;
    float AnimTime = 0;
    float LifeTime = 0;
    bool operator==(const View&) const = default;
  };

  // Shows a text for `target`'s object (null: the text has no target and lives its life out).
  const View& Show(View view, net::NetworkObject* target);
  // The texts on show at `now`, oldest first.
  std::vector<View> Live(double now) const;
  // The label's alpha at `now`: it fades out over its animation time.
  static float Alpha(const View& view, double now);
  // Slots held, live or free for reuse.
  size_t Capacity() const { return _slots.size(); }
  void Clear() { _slots.clear(); }

 private:
  struct Slot {
    View Text;
    bool HasTarget = false;
    engine::Ref<net::NetworkObject> Target;
    net::NetworkId TargetId;
  };
  static bool IsLive(const Slot& slot, double now);
  std::vector<Slot> _slots;
};

#pragma once
// Physics layers by name. A collider is on its game object's layer; a layer mask is a bit set
// (bit n = layer n, -1 = every layer). Layers 0 ("Default") and 1 ("Dead") exist for objects that
// gameplay searches must not find: an enemy waiting for activation sits on 0, a dead one on 1.
#include <string>
#include <string_view>

namespace physics {

class LayerMask {
 public:
  static constexpr int Everything = -1;
  static constexpr int Nothing = 0;
  static constexpr int MaxLayers = 32;

  static constexpr int Default = 0;
  static constexpr int Dead = 1;
  static constexpr int Player = 2;
  static constexpr int Enemy = 3;
  static constexpr int Wall = 4;
  static constexpr int XPStar = 5;
  static constexpr int HealArea = 6;
  static constexpr int PowerupPoint = 7;
  static constexpr int Collectable = 8;

  // The layer index of a name; -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; "" for an unnamed or out-of-range index.
  static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name adds nothing and is logged.
  template <class... Names>
  static int GetMask(const Names&... names) {
    int mask = 0;
    ((mask |= MaskOf(std::string_view(names))), ...);
    return mask;
  }
  static bool Contains(int mask, int layer) {
    return layer >= 0 && layer < MaxLayers && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }

 private:
  static int MaskOf(std::string_view name);
};

}  // namespace physics

/*
 * Translates between layer names and indices by position in one table, and builds mask bits from
 * names. The table order must match the index constants in the header, or names and constants
 * would select different layers.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/engine/Debug.h"

namespace physics {
namespace {
// The names gameplay resolves, at fixed indices so masks stay stable between runs.
constexpr std::array<std::string_view, 9> kNames = {"Default", "Dead",     "Player",       "Enemy",      "Wall",
                                                    "XPStar",  "HealArea", "PowerupPoint", "Collectable"};
}  // namespace

// The match is exact, including case.
int LayerMask::NameToLayer(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= static_cast<int>(kNames.size())) return "";
  return std::string(kNames[static_cast<size_t>(layer)]);
}

int LayerMask::MaskOf(std::string_view name) {
  int layer = NameToLayer(name);
  if (layer < 0) {
    engine::Debug::LogWarning("Physics layer '{0}' does not exist; left out of the mask", name);
    return 0;
  }
  // "Enemy" is index 3 and gives 8; combined with "Wall", 16, GetMask returns 24.
  return 1 << layer;
}

}  // namespace physics

/*
 * Keeps a group's name in step with its asset's name and lends out sub-groups and tracks by
 * checked index, without passing on ownership.
 */
#include "sound/sonvale/SonvaleGroup.h"

namespace Orbelwick::Sonvale {

// An empty group name stays empty.
void SonvaleGroup::SetGroupName() {
  if (!groupName.empty() && groupName != AssetName) groupName = AssetName;
}

SonvaleSubGroup* SonvaleGroup::SubGroup(int index) const {
  if (index < 0 || index >= static_cast<int>(SubGroups.size())) return nullptr;
  return SubGroups[index].get();
}

SonvaleSingleData* SonvaleGroup::Track(int index) const {
  if (index < 0 || index >= static_cast<int>(Music.size())) return nullptr;
  return Music[index].get();
}

}  // namespace Orbelwick::Sonvale

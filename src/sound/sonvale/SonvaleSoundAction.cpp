/*
 * Plays the assigned sub-group and sets the loop count to -1, forever; without a sub-group nothing
 * plays.
 */
#include "sound/sonvale/SonvaleSoundAction.h"

#include "sound/sonvale/SoundOperationExtensions.h"

namespace Orbelwick::Sonvale::Components {

SoundOperationPtr SonvaleSoundAction::TriggerSound() {
  if (!soundGroup) return nullptr;
  return SoundOperationExtensions::SetLoop(soundGroup->Play(), -1);
}

}  // namespace Orbelwick::Sonvale::Components

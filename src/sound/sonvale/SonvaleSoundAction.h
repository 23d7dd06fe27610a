#pragma once
// A scene object's looping sound: TriggerSound plays its sub-group and loops it forever.
#include <memory>

#include "platform/engine/Component.h"
#include "sound/sonvale/SonvaleSubGroup.h"
#include "sound/sonvale/SoundOperation.h"

namespace Orbelwick::Sonvale::Components {

class SonvaleSoundAction : public engine::Component {
 public:
  std::shared_ptr<SonvaleSubGroup> soundGroup;
  // Null when the sub-group played nothing.
  SoundOperationPtr TriggerSound();
};

}  // namespace Orbelwick::Sonvale::Components

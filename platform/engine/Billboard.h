#pragma once
// Keeps a world-space UI element (health bar, label) turned like the main camera, after the
// per-frame updates have moved things.
#include "platform/engine/Component.h"

namespace engine {

class Billboard : public Component {
 public:
  void Face();

 protected:
  void OnEnable() override { Face(); }
  void LateUpdate() override { Face(); }
};

}  // namespace engine

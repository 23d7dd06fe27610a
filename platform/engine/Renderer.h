#pragma once
// What draws an object, as state: its material and whether it is shown. Headless, nothing is drawn;
// tests and the app read which material an object wears.
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  const Material& GetMaterial() const { return _material; }
  void SetMaterial(const Material& material);
  // How often the material was replaced (a change to the same material counts too).
  int MaterialChanges() const { return _materialChanges; }

 private:
  Material _material;
  int _materialChanges = 0;
};

}  // namespace engine

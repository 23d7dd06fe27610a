/*
 * Stores a copy of the given material and counts each replacement.
 */
#include "platform/engine/Renderer.h"

namespace engine {

void Renderer::SetMaterial(const Material& material) {
  _material = material;
  ++_materialChanges;
}

}  // namespace engine

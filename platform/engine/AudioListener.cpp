#include "platform/engine/AudioListener.h"

#include "platform/engine/ComponentRegistry.h"

namespace engine {
namespace {
detail::ComponentRegistry<AudioListener>& Registry() {
  // Never destroyed: objects still alive at exit unregister from it.
  static auto* r = new detail::ComponentRegistry<AudioListener>();
  return *r;
}
}  // namespace

AudioListener::AudioListener() { Registry().Add(this); }
AudioListener::~AudioListener() { Registry().Remove(this); }

int AudioListener::EnabledCount() {
  int n = 0;
  for (AudioListener* l : Registry().Items())
    if (l && l->IsActiveAndEnabled() && !l->IsDestroyRequested()) ++n;
  return n;
}

}  // namespace engine

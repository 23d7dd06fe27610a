#pragma once
// The ear of the scene (on a camera or a hero), and the global pause and volume of all sound.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  AudioListener();
  ~AudioListener() override;

  // Paused sources keep their time; sources that ignore the listener pause go on.
  static bool Pause() { return _pause; }
  static void SetPause(bool paused) { _pause = paused; }
  static float Volume() { return _volume; }
  static void SetVolume(float v) { _volume = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // Listeners that are active and enabled now.
  static int EnabledCount();
  static void ResetGlobals() {
    _pause = false;
    _volume = 1;
  }

 private:
  static inline bool _pause = false;
  static inline float _volume = 1;
};

}  // namespace engine

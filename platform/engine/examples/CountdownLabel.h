#pragma once
// The worked example of docs/ARCHITECTURE.md: a label that counts down whole seconds ("3", "2",
// "1"), pops on every second, holds while the game is paused, then hides and reports it finished.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"

namespace engine::examples {

class CountdownLabel : public Component {
 public:
  // Raised by whoever pauses the game (the match controller in the game).
  static inline Event<bool> OnGamePaused;

  int Seconds = 3;   // set by the template before the first frame
  Event<> Finished;  // per instance

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  Routine Count();
  Ref<Text> _text;
  Subscriptions _subscriptions;
  bool _paused = false;
};

}  // namespace engine::examples

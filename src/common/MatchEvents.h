#pragma once
// The match's start, end and pause, raised by the match controller and heard by every folder, also
// the ones below match/ (heroes, AI). `GameManager::OnGameStarted` and its siblings are these same
// events.
#include "platform/engine/Event.h"

class MatchEvents {
 public:
  static inline engine::Event<> OnGameStarted;
  static inline engine::Event<> OnGameEnded;
  static inline engine::Event<bool> OnGamePaused;
};

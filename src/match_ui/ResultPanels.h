#pragma once
// The match scene's result panels: created with the match interface, opened by mode when the end
// banner has shown.
#include "match/GameEndType.h"
#include "platform/engine/Transform.h"

class UILevelCompletedPanel;

class ResultPanels {
 public:
  // The hunt, co-op, survive-and-bounty and intro-tutorial panels and the piggy-share reader, as
  // siblings of the match interface `hud` (hidden while a result shows). Returns the hunt panel.
  static UILevelCompletedPanel* Create(engine::GameObject& hud);
  // The panel of the current mode: hunt (also hardcore hunt and the other modes), co-op, survive
  // and bounty hunt. The intro tutorial's panel is opened by its tutorial.
  static void Open(GameEndType gameEndType);
};

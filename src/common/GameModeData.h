#pragma once
// One match mode: its interface and manager templates, its maps (by map name) and whether its clock runs.
#include <string>
#include <vector>

#include "common/Enums.h"

class GameModeData {
 public:
  Enums::GameMode GameMode = Enums::GameMode::Hunt;
  std::string UIPrefab;           // the mode's match interface template
  std::string GameManager;        // networked mode-manager template; empty when the mode has none
  std::vector<std::string> Maps;  // map names (content/maps/<name>.json)
  std::string ModeSprite;

  bool IsTimerActive() const { return _isTimerActive; }
  void SetTimerActive(bool active) { _isTimerActive = active; }

  GAME_JSON_RECORD(GameModeData, GameMode, UIPrefab, GameManager, Maps, ModeSprite, _isTimerActive)

 private:
  bool _isTimerActive = false;
};

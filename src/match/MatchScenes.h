#pragma once
// The match scenes ("GameScene", "TryScene", "EnemyTestScene") and the hand-over scene "Transition",
// and the networked templates a match spawns (session, participant, heroes, maps; the interface adds its own).
#include <functional>
#include <string>

class MatchScenes {
 public:
  // Builds the networked interface objects every match scene starts with (the HUD relay); the
  // interface fills it in at start-up. Empty: the scene has none.
  static inline std::function<void()> InterfaceBuilder;
  // Builds the spawning objects every match scene holds (the enemy rules), before the match
  // controller; the spawning code fills it in at start-up. Empty: the scene has none.
  static inline std::function<void()> SpawningBuilder;
  // The in-match tutorial's object (match_ui fills it).
  static inline std::function<void()> TutorialBuilder;

  // Builds the developer tools' objects of a scene by its name; the tools fill it in at start-up.
  static inline std::function<void(const std::string& sceneName)> SceneToolsBuilder;

  // Registers the scenes and the templates; the content catalogue must be loaded.
  static void Register();
  // The match scene's objects, networked ones in the order they are spawned: the HUD relay before
  // the clock, the clock before the controller that spawns the map and its spawn areas.
  // The enemy test scene also gets its test manager.
  static void BuildMatchScene(const std::string& sceneName = "GameScene");
};

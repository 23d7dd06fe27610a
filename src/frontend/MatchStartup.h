#pragma once
// The long-lived objects a match needs once the records are loaded, as the app, the match fixture
// and the benchmark create them: the scenes with their interface, the quest, wait-panel,
// loading-bar, name and runner singletons; then "MainMenu" is loaded. It sits on top of the
// folders it puts together (match, match_ui, frontend).
class MatchStartup {
 public:
  static void CreateAppObjects();
  // The same objects and scenes, without loading "MainMenu" (the start-up chain loads it).
  static void CreateLongLivedObjects();
};

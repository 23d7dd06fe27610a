#pragma once
// The app's menu scenes: "Initialize", the first scene (its long-lived objects are created by the
// start-up), and "MainMenu": the frame with its top bar, the five pages, the bottom bar with its tabs
// and the home page's play button.
#include <array>

class MenuScenes {
 public:
  // Trophies each tab needs, by tab index (the Events tab's comes from remote configuration).
  static constexpr std::array<int, 5> TabUnlockTrophies{0, 0, 0, 0, 0};

  static void Register();
  static void BuildMainMenu();
};

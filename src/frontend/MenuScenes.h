#pragma once
// The app's menu scenes: "Initialize", the first scene (its long-lived objects are created by the
// start-up), and "MainMenu": the frame with its top bar, the five pages, the bottom bar with its tabs
// and the home page's play button.
#include <array>

#include "common/Enums.h"

class MenuScenes {
 public:
  // Trophies each tab needs, by tab index (the Events tab's comes from remote configuration).
  static constexpr std::array<int, 5> TabUnlockTrophies{0, 0, 0, 0, 0};

  // The currency counters over the pages, in their order.
  static constexpr std::array<Enums::RewardType, 4> CounterTypes{Enums::RewardType::Gold, Enums::RewardType::Diamond,
                                                                 Enums::RewardType::Trophy, Enums::RewardType::USD};

  static void Register();
  static void BuildMainMenu();
};

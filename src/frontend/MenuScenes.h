#pragma once
// The menu scene "MainMenu". Its panels come with the menus; until then the scene is empty.
class MenuScenes {
 public:
  static void Register();
};

#pragma once
// The first scene, "Initialize", as the app launches it: the cloud service objects, the long-lived
// menu and match objects, the connectivity watcher, the version check, the app-wide panels and the
// start-up chain's own component. The chain then runs by itself as frames are stepped.
class InitializeManager;

class AppStartup {
 public:
  // The environment the chain selects is read from the "app.environment" setting.
  static InitializeManager* CreateFirstScene();
};

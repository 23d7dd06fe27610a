#include "frontend/MenuScenes.h"

#include "platform/engine/SceneManager.h"

void MenuScenes::Register() {
  engine::SceneManager::RegisterScene("MainMenu", [](const engine::Scene&) {});
}

/*
 * Builds the first scene's objects in a fixed order and hands back the start-up component.
 * Services come first, then the wallet, then the panels, so the start-up chain finds them all when
 * it begins to run.
 */
#include "frontend/AppStartup.h"

#include "frontend/ForceUpdateController.h"
#include "frontend/InitializeManager.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/MatchStartup.h"
#include "frontend/ProcessingPanel.h"
#include "frontend/SocketServerWarningController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "services/CloudStartup.h"
#include "wallet/WalletStartup.h"

InitializeManager* AppStartup::CreateFirstScene() {
  MatchStartup::CreateLongLivedObjects();
  engine::SceneManager::LoadScene("Initialize");
  // One frame is stepped so the scene load can take effect before objects are created in it.
  engine::Engine::Step();
  CloudStartup::CreateServiceObjects();
  // Before the records load, as the wallet needs.
  WalletStartup::CreateAppObjects();
  ForceUpdateController::CreateDefault();
  ProcessingPanel::CreateDefault();
  SocketServerWarningController::CreateDefault();
  engine::GameObject* object = engine::GameObject::Create("InitializeManager");
  auto* manager = object->AddComponent<InitializeManager>();
  InternetConnectionManager::CreateDefault();
  return manager;
}

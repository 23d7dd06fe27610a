/*
 * Ties the networked session object to the app and to its scene. RegisterTemplate has to run
 * before the object can be created by name; once spawned, the session hands itself to MainApp and
 * requests the scene of the current mode.
 */
#include "match/Session.h"

#include "match/MainApp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"

void Session::RegisterTemplate() {
  engine::Templates::Register(TemplateName, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(TemplateName, parent);
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<Session>();
    return go;
  });
  net::NetworkPrefabTable::Register(TemplateName);
}

// An empty result makes Spawned leave the active scene as it is.
std::optional<std::string> Session::SceneForMode(Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::Hunt:
    case Enums::GameMode::Coop:
    case Enums::GameMode::SurvivorIO:
    case Enums::GameMode::IntroTutorial:
    case Enums::GameMode::BounterHunter:
      return "GameScene";
    case Enums::GameMode::Try:
      return "TryScene";
    case Enums::GameMode::AdvancedTry:
      return "EnemyTestScene";
    case Enums::GameMode::HardcoreHunt:
    case Enums::GameMode::None:
      return std::nullopt;
  }
  return std::nullopt;
}

// Points into the runner's own data, so it is no use beyond the runner's life; null while there is
// no runner.
const net::SessionInfo* Session::Info() const {
  net::NetworkRunner* runner = Runner();
  return runner ? &runner->SessionInfo() : nullptr;
}

void Session::Spawned() {
  MainApp* app = MainApp::Instance();
  if (!app) return;
  // The app gets the session before the scene switch is requested.
  app->SetSession(this);
  if (auto scene = SceneForMode(app->CurrentGameMode())) Runner()->SetActiveScene(*scene);
}

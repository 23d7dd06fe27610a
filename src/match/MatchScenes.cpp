/*
 * Registers the match's networked templates and scenes, and builds the objects of a match scene
 * when it is loaded. Register connects PlayerLifeController to the game manager and the app
 * through two readers, and gives three scene names the same builder. BuildMatchScene creates the
 * managers in a set order and calls the builder hooks between them, skipping empty ones, so other
 * code can add objects without being included here.
 */
#include "match/MatchScenes.h"

#include <set>
#include <string>

#include "ai/enemy/EnemyTemplates.h"
#include "common/GameDataManager.h"
#include "heroes/GameVFXController.h"
#include "heroes/HeroTemplates.h"
#include "heroes/InputHandler.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/WorldObjectTemplates.h"
#include "heroes/attacks/HeroAttackTemplates.h"
#include "match/AIManager.h"
#include "match/CameraController.h"
#include "match/GameManager.h"
#include "match/InGamePlayersProgress.h"
#include "match/MainApp.h"
#include "match/Map.h"
#include "match/MapManager.h"
#include "match/Session.h"
#include "match/SessionPlayersManager.h"
#include "match/TimeManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/NetworkObject.h"
#include "platform/sdk/Joystick.h"

namespace {
template <class T>
T* SceneObject(const std::string& name) {
  // The NetworkObject goes on first, so it is already there when T is added.
  engine::GameObject* go = engine::GameObject::Create(name);
  go->AddComponent<net::NetworkObject>();
  return go->AddComponent<T>();
}
}  // namespace

void MatchScenes::BuildMatchScene(const std::string& sceneName) {
  if (InterfaceBuilder) InterfaceBuilder();
  if (TutorialBuilder) TutorialBuilder();
  SceneObject<TimeManager>("TimeManager");
  SceneObject<MapManager>("MapManager");
  SceneObject<AIManager>("AIManager");
  SceneObject<SessionPlayersManager>("SessionPlayersManager");
  SceneObject<InGamePlayersProgress>("InGamePlayersProgress");
  if (SpawningBuilder) SpawningBuilder();
  SceneObject<GameVFXController>("GameVFXController");
  CameraController::CreateDefault();
  // The local player's steering: the on-screen joystick and its reader.
  engine::GameObject* input = engine::GameObject::Create("InputHandler");
  engine::GameObject* joystick = engine::GameObject::Create("Joystick", &input->GetTransform());
  joystick->AddComponent<sdk::Joystick>();
  input->AddComponent<InputHandler>();
  // The developer tools' objects of their own scenes (the enemy test scene's manager).
  if (SceneToolsBuilder) SceneToolsBuilder(sceneName);
  auto* gm = SceneObject<GameManager>("GameManager");
  // The built-in template name is the default; a "GameManager" template in the content can replace
  // it through its playerPF entry. Without a data manager the default stands and the mode data is
  // not filled in.
  std::string participant = PlayerNetworkObject::TemplateName;
  if (GameDataManager* data = GameDataManager::Instance()) {
    gm->GameModeData = data->GameModeDatas();
    if (const TemplateData* t = data->Content().FindTemplate("GameManager"))
      participant = t->GetString("playerPF", participant);
  }
  gm->SetPlayerNetwork(net::NetworkPrefabRef::FromName(participant));
}

void MatchScenes::Register() {
  Session::RegisterTemplate();
  PlayerNetworkObject::RegisterTemplate();
  HeroAttackTemplates::RegisterAll();
  HeroTemplates::RegisterAll();
  EnemyTemplates::RegisterAll();
  // Both readers look up their instance at the time of the call, so they can be set before a game
  // manager or hero exists and need no update when a later match builds new ones.
  PlayerLifeController::MatchActiveReader = [] {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsGameActive;
  };
  PlayerLifeController::LocalHeroReader = []() -> Player* {
    MainApp* app = MainApp::Instance();
    return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  };
  WorldObjectTemplates::RegisterAll();
  if (GameDataManager* data = GameDataManager::Instance()) {
    // Several modes can list the same map; the set makes sure each name is registered once.
    std::set<std::string> maps;
    for (const GameModeData& mode : data->GameModeDatas()) maps.insert(mode.Maps.begin(), mode.Maps.end());
    for (const std::string& map : maps) Map::RegisterTemplate(map);
  }
  for (const char* scene : {"GameScene", "TryScene", "EnemyTestScene"})
    engine::SceneManager::RegisterScene(scene, [](const engine::Scene& s) { BuildMatchScene(s.Name); });
  // The hand-over between matches decides what comes next once its controller is built; until
  // then the scene is empty.
  engine::SceneManager::RegisterScene("Transition", [](const engine::Scene&) {});
}

#include "devtools/EnemyTestManager.h"

#include "heroes/HeroMatchContext.h"
#include "match/MatchScenes.h"
#include "platform/net/NetworkObject.h"

void EnemyTestManager::InstallSceneBuilder() {
  MatchScenes::SceneToolsBuilder = [](const std::string& sceneName) {
    if (sceneName != "EnemyTestScene") return;
    engine::GameObject* go = engine::GameObject::Create("EnemyTestManager");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<EnemyTestManager>();
  };
}

void EnemyTestManager::Awake() {
  _instance = this;
  HeroMatchContext::IsPlayerAttackDisabledReader = [] {
    EnemyTestManager* manager = EnemyTestManager::Instance();
    return manager && manager->IsPlayerAttackDisabled;
  };
}

void EnemyTestManager::Start() {
  if (ButtonInducator) ButtonInducator->SetActive(IsPlayerAttackDisabled);
}

void EnemyTestManager::OnDestroy() {
  if (_instance.Get() != this) return;
  _instance.Reset();
  HeroMatchContext::IsPlayerAttackDisabledReader = nullptr;
}

void EnemyTestManager::PlayerAttackEnableControlButton() {
  IsPlayerAttackDisabled = !IsPlayerAttackDisabled;
  if (ButtonInducator) ButtonInducator->SetActive(IsPlayerAttackDisabled);
}

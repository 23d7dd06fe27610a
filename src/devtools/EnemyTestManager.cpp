/*
 * Runs a test bench for enemies and heroes. The scene builder hook creates the manager's object,
 * the match's start event fills two parallel lists of enemies, and the enemy buttons then move one
 * index over those lists or change the scale of the selected object. Because EnemyIndex addresses
 * both lists, they must be filled and cleared together. A hero switch goes through GameManager:
 * the participants are despawned, the next hero index is stored in the preferences, and a new
 * player object is spawned for the remembered PlayerRef.
 */
#include "devtools/EnemyTestManager.h"

#include <algorithm>
#include <string>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemySpawner.h"
#include "common/AppConstants.h"
#include "common/GameDataManager.h"
#include "devtools/TestSceneCameraController.h"
#include "heroes/HeroMatchContext.h"
#include "heroes/Player.h"
#include "heroes/PlayerNetworkObject.h"
#include "heroes/PlayerStateMachine.h"
#include "match/GameManager.h"
#include "match/InGamePlayersProgress.h"
#include "match/MainApp.h"
#include "match/MatchScenes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "records/PlayerPrefsManager.h"

void EnemyTestManager::InstallSceneBuilder() {
  // The hook is handed the scene's name, and the check keeps the manager and the camera script out
  // of every other scene.
  MatchScenes::SceneToolsBuilder = [](const std::string& sceneName) {
    if (sceneName != "EnemyTestScene") return;
    engine::GameObject* go = engine::GameObject::Create("EnemyTestManager");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<EnemyTestManager>();
    // The scene's own camera follows the hero; it places the main camera after the match's rig.
    if (engine::Camera* main = engine::Camera::Main()) main->GetGameObject().AddComponent<TestSceneCameraController>();
  };
}

int EnemyTestManager::HeroCount() {
  GameDataManager* data = GameDataManager::Instance();
  // Falls back to the constant while the catalogue is absent or empty, so that the wrap in
  // SetSelectedPlayer does not work with a count of zero.
  int count = data ? static_cast<int>(data->CharacterDatas().size()) : 0;
  return count > 0 ? count : GromvarConstants::AppConstants::CharacterCount;
}

void EnemyTestManager::Awake() {
  _instance = this;
  // The reader looks the manager up at each call instead of capturing this, so it answers false
  // once the instance is gone.
  HeroMatchContext::IsPlayerAttackDisabledReader = [] {
    EnemyTestManager* manager = EnemyTestManager::Instance();
    return manager && manager->IsPlayerAttackDisabled;
  };
}

void EnemyTestManager::Start() {
  if (ButtonInducator) ButtonInducator->SetActive(IsPlayerAttackDisabled);
}

void EnemyTestManager::OnEnable() {
  _gameStarted = GameManager::OnGameStarted.Subscribe([this] { InitializeEnemy(); });
}

// Assigning an empty subscription drops the one made in OnEnable, whose callback captures this.
void EnemyTestManager::OnDisable() { _gameStarted = {}; }

void EnemyTestManager::Spawned() {
  // Remembers whose input drives the current hero, for SpawnNextPlayer to use later. If there is
  // no hero yet, PlayerRef stays None and DestroyPlayers fills it from the match's dictionary.
  if (MainApp* app = MainApp::Instance())
    if (Player* hero = app->GetPlayer(net::PlayerRef::None()))
      if (net::NetworkObject* o = hero->Object()) PlayerRef = o->InputAuthority();
  // The on-screen stick is not drawn in this scene.
  FightStickList.clear();
  if (engine::GameObject* stick = engine::FindObjectByName("FightStick"))
    for (engine::Renderer* r : stick->GetComponentsInChildren<engine::Renderer>(true)) {
      // Only the drawing is switched off here; the stick's object itself is not deactivated.
      r->SetEnabled(false);
      FightStickList.emplace_back(r);
    }
}

void EnemyTestManager::OnDestroy() {
  // A newer manager may have taken over _instance in its Awake. The older one must then leave the
  // pointer and the attack reader alone, or the newer one would lose both.
  if (_instance.Get() != this) return;
  _instance.Reset();
  HeroMatchContext::IsPlayerAttackDisabledReader = nullptr;
}

void EnemyTestManager::PlaceContentEnemies() {
  GameDataManager* data = GameDataManager::Instance();
  net::NetworkRunner* runner = Runner();
  if (!data || !runner) return;
  // One of each kind of the content, in a row in front of the hero, in the content's order.
  const auto& kinds = data->EnemiesData();
  const float spacing = 3.0f;
  // Centres the row on x = 0: with 5 kinds the first stands at -3 * 4 / 2 = -6 and the last at -6
  // + 3 * 4 = 6.
  const float first = -spacing * static_cast<float>(kinds.size() - 1) / 2.0f;
  for (size_t i = 0; i < kinds.size(); ++i) {
    engine::Vector3 at{first + spacing * static_cast<float>(i), 0.0f, 6.0f};
    net::NetworkObject* obj = EnemySpawner::Spawn(runner, kinds[i].EnemyPrefab, at);
    EnemyAI* enemy = obj ? obj->GetGameObject().GetComponent<EnemyAI>() : nullptr;
    // An object that spawned without an EnemyAI is taken out again, since InitializeEnemy would
    // not find it. Positions go by i, so a skipped kind leaves a gap in the row.
    if (!enemy) {
      engine::Debug::LogWarning("Enemy test scene: no enemy template {0}", kinds[i].EnemyPrefab);
      if (obj) EnemySpawner::Despawn(&obj->GetGameObject());
      continue;
    }
    enemy->RPC_Init(this, at, 0);
  }
}

void EnemyTestManager::InitializeEnemy() {
  // The scene itself holds no enemy: the content's kinds are placed at the first start.
  if (EnemyLists.empty() && engine::FindObjectsOfType<EnemyAI>().empty()) PlaceContentEnemies();
  // This adds without clearing, which is why Refresh empties the lists first; otherwise an enemy
  // would be listed twice. The stored scale is the one at listing time, and ScaleSelected does not
  // update it.
  for (EnemyAI* enemy : engine::FindObjectsOfType<EnemyAI>()) {
    engine::GameObject& go = enemy->GetGameObject();
    EnemyLists.emplace_back(&go);
    EnemyInformationLists.push_back({enemy->EnemyData().EnemyName, go.GetTransform().GetLocalScale()});
  }
  SetEnemyInfo();
}

void EnemyTestManager::Refresh() {
  EnemyLists.clear();
  EnemyInformationLists.clear();
  EnemyIndex = 0;
  InitializeEnemy();
}

void EnemyTestManager::NextEnemyButton() {
  if (EnemyInformationLists.empty()) return;
  // Stops at the last entry instead of wrapping: with 4 entries, index 3 stays 3.
  EnemyIndex = std::min(EnemyIndex + 1, static_cast<int>(EnemyInformationLists.size()) - 1);
  SetEnemyInfo();
}

void EnemyTestManager::PreviousEnemyButton() {
  if (EnemyInformationLists.empty()) return;
  EnemyIndex = std::max(EnemyIndex - 1, 0);
  SetEnemyInfo();
}

engine::GameObject* EnemyTestManager::SelectedEnemy() const {
  // An empty list is caught here too, because index 0 is then already out of range.
  if (EnemyIndex < 0 || EnemyIndex >= static_cast<int>(EnemyLists.size())) return nullptr;
  return EnemyLists[static_cast<size_t>(EnemyIndex)].Get();
}

std::string EnemyTestManager::NameText() const { return EnemyNameUi ? EnemyNameUi->GetText() : EnemyName; }

std::string EnemyTestManager::ScaleText() const {
  if (EnemyScaleUi) return EnemyScaleUi->GetText();
  // Without a text element the value is read from the enemy in the same format. Only x is shown,
  // standing for all three axes.
  engine::GameObject* enemy = SelectedEnemy();
  return enemy ? engine::ShortestText(enemy->GetTransform().GetLocalScale().x) : std::string();
}

void EnemyTestManager::SetEnemyInfo() {
  if (EnemyIndex < 0 || EnemyIndex >= static_cast<int>(EnemyInformationLists.size())) return;
  // The name comes from the list, so it can be shown even when the enemy is gone. The scale needs
  // the live object; without one the old scale text stays.
  EnemyName = EnemyInformationLists[static_cast<size_t>(EnemyIndex)].EnemyName;
  if (EnemyNameUi) EnemyNameUi->SetText(EnemyName);
  if (engine::GameObject* enemy = SelectedEnemy(); enemy && EnemyScaleUi)
    EnemyScaleUi->SetText(engine::ShortestText(enemy->GetTransform().GetLocalScale().x));
}

void EnemyTestManager::ScaleSelected(float delta) {
  engine::GameObject* enemy = SelectedEnemy();
  if (!enemy) return;
  engine::Transform& t = enemy->GetTransform();
  engine::Vector3 s = t.GetLocalScale();
  // The step is added, not multiplied, so the differences between axes stay: {1, 2, 1} with 0.25
  // becomes {1.25, 2.25, 1.25}.
  t.SetLocalScale({s.x + delta, s.y + delta, s.z + delta});
  if (EnemyScaleUi) EnemyScaleUi->SetText(engine::ShortestText(t.GetLocalScale().x));
}

void EnemyTestManager::BigEnemyButton() { ScaleSelected(ScaleStep); }
void EnemyTestManager::SmallEnemyButton() { ScaleSelected(-ScaleStep); }

void EnemyTestManager::PlayerAttackEnableControlButton() {
  IsPlayerAttackDisabled = !IsPlayerAttackDisabled;
  if (ButtonInducator) ButtonInducator->SetActive(IsPlayerAttackDisabled);
}

int EnemyTestManager::SetSelectedPlayer() {
  int next = PlayerPrefsManager::SelectedPlayer() + 1;
  // With 21 heroes a stored 20 gives 21 and wraps to 0. The test below zero catches a bad stored
  // index, such as -5, which gives -4.
  if (next >= HeroCount() || next < 0) next = 0;
  PlayerPrefsManager::SetSelectedPlayer(next);
  return next;
}

void EnemyTestManager::DestroyPlayers() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (auto& [participant, player] : gm->PlayerDictionary) {
    // The local player, when it had no hero yet as the manager was spawned.
    if (PlayerRef == net::PlayerRef::None() && player != net::PlayerRef::None()) PlayerRef = player;
    // A player object with a runner is despawned through it; one without a runner is destroyed as
    // a plain object.
    if (PlayerNetworkObject* p = participant.Get()) {
      if (net::NetworkRunner* runner = p->Runner())
        runner->Despawn(p->Object());
      else
        engine::Destroy(&p->GetGameObject());
    }
  }
  gm->PlayerDictionary.clear();
  if (InGamePlayersProgress* progress = engine::FindObjectOfType<InGamePlayersProgress>())
    progress->PlayersProgressList.Clear();
}

void EnemyTestManager::SpawnNextPlayer() {
  GameManager* gm = GameManager::Instance();
  net::NetworkRunner* runner = Runner();
  if (!gm || !runner) return;
  runner->Spawn(gm->GetPlayerNetwork(), engine::Vector3{}, engine::Quaternion::Identity(), PlayerRef);
  // The new hero moves and attacks at once.
  for (Player* hero : engine::FindObjectsOfType<Player>())
    if (PlayerStateMachine* sm = hero->StateMachine()) sm->SetIsGameStarted(true);
}

void EnemyTestManager::ChangeCharacter() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->PlayerDictionary.empty()) return;
  // The order matters: DestroyPlayers may take PlayerRef from the dictionary before clearing it,
  // and SpawnNextPlayer passes that value on. The next index is stored before the spawn, so it is
  // in place when the new player object appears.
  DestroyPlayers();
  SetSelectedPlayer();
  SpawnNextPlayer();
}

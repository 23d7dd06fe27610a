/*
 * Puts the try-out buttons in the scene, turns each click into a change of one View and, for
 * levels, into calls on the local hero, then shows the View again through Apply. AddToMatchScenes
 * hooks the scene builder, CreateDefault makes the objects and Wire subscribes the clicks. The
 * enemy-attack flag also lives in TrySceneSwitch, outside this component, so Awake writes it there
 * and OnDestroy sets it back to false.
 */
#include "frontend/TrySceneUIManager.h"

#include <functional>

#include "common/TrySceneSwitch.h"
#include "frontend/GromButton.h"
#include "frontend/SimulatedLoadingBar.h"
#include "heroes/Player.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchScenes.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneManager.h"

void TrySceneUIManager::AddToMatchScenes() {
  std::function<void()> before = MatchScenes::InterfaceBuilder;
  // The builder set earlier is captured by value and run first, so hooks form a chain instead of
  // replacing one another.
  MatchScenes::InterfaceBuilder = [before] {
    if (before) before();
    MainApp* app = MainApp::Instance();
    if (app && app->CurrentGameMode() == Enums::GameMode::Try) CreateDefault();
  };
}

TrySceneUIManager* TrySceneUIManager::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("TrySceneUI");
  const auto button = [root](const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, &root->GetTransform());
    object->AddComponent<engine::Image>();
    auto* b = object->AddComponent<GromButton>();
    b->ClickSound = Enums::MainMenuSoundTypes::SectionSelect;
    return b;
  };
  Parts parts;
  parts.LevelUp = button("LevelUpButton");
  parts.Reset = button("ResetButton");
  parts.EnemyAttack = button("EnemyAttackButton");
  parts.Home = button("HomeButton");
  parts.EnemyAttackDisabledImage =
      engine::GameObject::Create("EnemyAttackDisabled", &parts.EnemyAttack->GetTransform());
  auto* panel = root->AddComponent<TrySceneUIManager>();
  panel->Wire(parts);
  return panel;
}

void TrySceneUIManager::Awake() {
  // A second one leaves with its object.
  if (!ClaimInstance(this)) {
    engine::Destroy(&GetGameObject());
    return;
  }
  TrySceneSwitch::SetEnemyAttackDisabled(_view.IsEnemyAttackDisabled);
}

void TrySceneUIManager::OnDestroy() {
  // A duplicate turned away in Awake stops here; otherwise its end would switch enemy attacks back
  // on while the first manager is still in use.
  if (Instance() != this) return;
  ReleaseInstance(this);
  // Past the try-out, enemies attack again.
  TrySceneSwitch::SetEnemyAttackDisabled(false);
}

void TrySceneUIManager::Wire(const Parts& parts) {
  _parts = parts;
  // Dropping the old subscriptions first keeps one click from acting twice when Wire is called
  // again.
  _controls.Clear();
  if (_parts.LevelUp) _controls += _parts.LevelUp->OnClick.Subscribe(this, [this] { LevelUp(); });
  if (_parts.Reset) _controls += _parts.Reset->OnClick.Subscribe(this, [this] { ResetLevel(); });
  if (_parts.EnemyAttack) _controls += _parts.EnemyAttack->OnClick.Subscribe(this, [this] { ToggleEnemyAttack(); });
  if (_parts.Home) _controls += _parts.Home->OnClick.Subscribe(this, [this] { Home(); });
  Apply();
}

Player* TrySceneUIManager::LocalHero() {
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

void TrySceneUIManager::LevelUp() {
  // Presses 1 to 19 take LevelCount from 0 to 19. The twentieth finds 19 >= 19, gives no level and
  // hides the button until ResetLevel.
  if (_view.LevelCount >= MaxLevelUps) {
    _view.LevelUpShown = false;
    Apply();
    return;
  }
  Player* hero = LocalHero();
  PlayerXPController* xp = hero ? hero->PlayerXPController() : nullptr;
  if (!xp) return;  // no hero in the match yet: the press gives nothing
  // Counted only once the XP controller is found, so a press without a hero uses up none of the
  // nineteen.
  ++_view.LevelCount;
  xp->RPC_LevelUp();
  Apply();
}

void TrySceneUIManager::ResetLevel() {
  Player* hero = LocalHero();
  if (hero) {
    if (SkillStatController* stats = hero->SkillStatController()) stats->ResetLevel();
    if (PlayerXPController* xp = hero->PlayerXPController()) xp->ResetProgressForTryScene();
  }
  _view.LevelUpShown = true;
  // Raised after both resets, so listeners that read the stats find the reset ones.
  if (hero)
    if (SkillStatController* stats = hero->SkillStatController())
      stats->OnStatChanged.Raise(Enums::StatTypes::BasicStats);
  _view.LevelCount = 0;
  Apply();
}

void TrySceneUIManager::ToggleEnemyAttack() {
  // The flag starts true, so the first press passes false to the switch and lets the enemies
  // attack.
  _view.IsEnemyAttackDisabled = !_view.IsEnemyAttackDisabled;
  TrySceneSwitch::SetEnemyAttackDisabled(_view.IsEnemyAttackDisabled);
  Apply();
}

void TrySceneUIManager::Home() {
  if (SimulatedLoadingBar* loading = SimulatedLoadingBar::Instance()) loading->StartSimulatedProgress();
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  // The hero is looked up and its quests are completed before the disconnect, while the player is
  // still in the match.
  if (Player* hero = LocalHero()) hero->QuestsComplete();
  gm->DisconnectPlayer();
}

void TrySceneUIManager::Apply() {
  if (_parts.LevelUp) _parts.LevelUp->GetGameObject().SetActive(_view.LevelUpShown);
  if (_parts.EnemyAttackDisabledImage) _parts.EnemyAttackDisabledImage->SetActive(_view.IsEnemyAttackDisabled);
}

/*
 * Runs the in-match tutorials: builds the tutorial's objects, picks one tutorial from the game
 * mode and saved records, and drives it as a chain of states. AddToMatchScene installs the scene
 * builder; once the object is spawned, ChooseTutorial fixes the mode, and SceneReadyForTutorial
 * enters the matching state. ChangeState then swaps states, and Update ticks the current one.
 * States call back into the panels, mask, hand and camera helpers here, while the player reference
 * and current state are shared by all of them. The mode must be chosen before the scene-ready
 * event, or no state is entered.
 */
#include "match_ui/tutorial/GameplayTutorialStateMachine.h"

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAIPatrolState.h"
#include "ai/enemy/EnemyAIStateMachine.h"
#include "common/AppConstants.h"
#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerTextController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "heroes/XPStar.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "match/MatchScenes.h"
#include "match/modes/SurviveGameManager.h"
#include "match/spawning/MiniBossController.h"
#include "match/spawning/TreasureChickenController.h"
#include "match_ui/UIHuntModeLeaderBoard.h"
#include "match_ui/UIIntroPanel.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/UITimeController.h"
#include "match_ui/tutorial/GameplayTutorialDialogBoxController.h"
#include "match_ui/tutorial/GameplayTutorialIntroSteps.h"
#include "match_ui/tutorial/GameplayTutorialModeIntros.h"
#include "match_ui/tutorial/TutorialTargetDisplayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FingerGestures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"
#include "platform/sdk/LocalizedText.h"
#include "records/PlayerPrefsManager.h"
#include "services/TextLocalizationManager.h"

namespace {
// Used both to register the template and to spawn it in GameStarted, so the two must stay the same
// string.
constexpr const char* kHealMarkerTemplate = "TutorialHealAreaDisplayer";
// The info box's position presets (anchored positions on the tutorial canvas).
const std::vector<engine::Vector2> kInfoPresets{{0, 300}, {0, 100}, {0, -100}, {0, -300}};

// Builds a panel that starts hidden. Passing a null text pointer skips the InfoText child;
// otherwise the caller's reference is filled with the new text component.
engine::Transform* Panel(engine::Transform& parent, const char* name, engine::Ref<engine::Text>* text) {
  engine::GameObject* panel = engine::GameObject::Create(name, &parent);
  if (text) *text = engine::GameObject::Create("InfoText", &panel->GetTransform())->AddComponent<engine::Text>();
  panel->SetActive(false);
  return &panel->GetTransform();
}

void SetActiveByName(const char* name, bool active) {
  if (engine::GameObject* go = engine::FindObjectByName(name)) go->SetActive(active);
}
}  // namespace

GameplayTutorialStateMachine::GameplayTutorialStateMachine() = default;
GameplayTutorialStateMachine::~GameplayTutorialStateMachine() = default;

// Installs the hooks the match calls later. The template is registered only if absent, so calling
// this again for another match does not register it twice.
void GameplayTutorialStateMachine::AddToMatchScene() {
  if (!engine::Templates::Has(kHealMarkerTemplate))
    engine::Templates::Register(kHealMarkerTemplate, [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create(kHealMarkerTemplate, parent);
      go->AddComponent<net::NetworkObject>();
      return go;
    });
  // The mode hooks search for their controller when called, not now, so they can be installed
  // before the match objects exist. In a match without that controller they do nothing.
  Modes.SpawnMiniBoss = [](int delay) {
    if (MiniBossController* bosses = engine::FindObjectOfType<MiniBossController>()) bosses->SpawnBoss(delay);
  };
  Modes.SpawnTreasureChicken = [] {
    if (TreasureChickenController* chickens = engine::FindObjectOfType<TreasureChickenController>())
      chickens->SpawnChicken();
  };
  Modes.ForceSpawnNewWave = [] {
    if (SurviveGameManager* survive = engine::FindObjectOfType<SurviveGameManager>()) survive->ForceSpawnNewWave();
  };
  MatchScenes::TutorialBuilder = [] {
    UIIntroPanel::CreateInScene();
    CreateInScene();
  };
}

// The dialog box controller and target displayer are added before the state machine because Init
// looks them up on this same object; added later, both pointers would stay null.
GameplayTutorialStateMachine* GameplayTutorialStateMachine::CreateInScene() {
  engine::GameObject* go = engine::GameObject::Create("GameplayTutorialStateMachine");
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<net::NetworkObject>();
  auto* boxes = go->AddComponent<GameplayTutorialDialogBoxController>();
  boxes->Build(kInfoPresets);
  go->AddComponent<TutorialTargetDisplayer>()->Build();
  return go->AddComponent<GameplayTutorialStateMachine>();
}

// Keeps one live instance. A second one destroys its whole object and returns before Init, so it
// never claims the instance or builds states and panels.
void GameplayTutorialStateMachine::Awake() {
  GameplayTutorialStateMachine* live = Instance();
  if (live && live != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  ClaimInstance(this);
  Init();
}

void GameplayTutorialStateMachine::OnDestroy() { ReleaseInstance(this); }

// Each state is created once and owned here for the machine's lifetime. The current state is only
// a plain pointer to one of them, so a state must not be reset while it is running.
void GameplayTutorialStateMachine::Init() {
  TargetDisplayer = GetGameObject().GetComponent<TutorialTargetDisplayer>();
  DialogBoxController = GetGameObject().GetComponent<GameplayTutorialDialogBoxController>();
  MoveState = std::make_unique<GameplayTutorialMoveState>(this);
  AttackState = std::make_unique<GameplaytutorialAttackState>(this);
  HealState = std::make_unique<GameplayTutorialHealState>(this);
  BossState = std::make_unique<GameplayTutorialBossState>(this);
  AbilityState = std::make_unique<GameplayTutorialAbilityState>(this);
  NoneState = std::make_unique<GameplayTutorialNoneState>(this);
  FirstMatchIntroState = std::make_unique<GameplayTutorialIntroState>(this);
  SurviveState = std::make_unique<GameplayTutorialSurviveState>(this);
  BountyHuntState = std::make_unique<GameplayTutorialBountyHuntState>(this);
  CoopState = std::make_unique<GameplayTutorialCoopState>(this);
  Build();
}

// Creates the tutorial's visuals as children of this object. The info panels, mask, hand and
// disabled finger start inactive and are shown on demand; the complete panel starts active and is
// hidden by ChooseTutorial for the initial tutorial.
void GameplayTutorialStateMachine::Build() {
  engine::Transform& root = GetTransform();
  _tutorialCompletePanal = &engine::GameObject::Create("TutorialCompletePanel", &root)->GetTransform();
  _basicTutorialPanel = Panel(root, "BasicTutorialPanel", &_basicTutorialInfoText);
  _bossTutorialPanel = Panel(root, "BossTutorialPanel", &_bossTutorialInfoText);
  _healTutorialPanel = Panel(root, "HealTutorialPanel", &_healTutorialInfoText);
  _tutorialFinger = &engine::GameObject::Create("TutorialFinger", &root)->GetTransform();
  engine::GameObject* off = engine::GameObject::Create("DisableFinger", &root);
  off->GetTransform().SetPosition({0, -300, 0});
  off->SetActive(false);
  _disableFinger = &off->GetTransform();
  engine::GameObject* mask = engine::GameObject::Create("MaskPanel", &root);
  _cutoutMaskObject = mask->AddComponent<engine::CutoutMask>();
  mask->SetActive(false);
  _maskPanel = &mask->GetTransform();
  engine::GameObject* hand = engine::GameObject::Create("TutorialHand", &root);
  hand->AddComponent<engine::RectTransform>();
  hand->SetActive(false);
  _tutorialHand = &hand->GetTransform();
}

// The handlers capture this, so they are held in _subscriptions and dropped together in OnDisable.
// An event raised while the machine is disabled is missed, not queued.
void GameplayTutorialStateMachine::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  _subscriptions += OnSceneReadyForTutorial.Subscribe(this, [this] { SceneReadyForTutorial(); });
  _subscriptions +=
      engine::FingerGestures::OnFingerTap().Subscribe(this, [this](const engine::Touch& t) { FingerTapped(t); });
  _subscriptions += XPStar::OnUSDSpawned.Subscribe(this, [this](engine::Transform* pickup) { USDSpawned(pickup); });
  _subscriptions += TreasureChickenController::OnChickenSpawned.Subscribe(
      this, [this](engine::Transform* chicken) { PiggySpawned(chicken); });
  // Remembers where Build placed the finger, at y -300 under the root. The check covers an object
  // on which Build has not run.
  if (_disableFinger) _disableFingerPos = _disableFinger->GetPosition();
}

void GameplayTutorialStateMachine::OnDisable() { _subscriptions.Clear(); }

void GameplayTutorialStateMachine::Update() {
  if (_currentTutorialState) _currentTutorialState->UpdateLogic();
}

// The choice waits for the network spawn because it needs the state authority and the runner,
// which may then despawn this object.
void GameplayTutorialStateMachine::Spawned() { ChooseTutorial(); }

// Mode introductions show only while that mode's play count is 0: Hunt with count 0 gives
// FirstMatch, with count 1 the mode stays None. The initial tutorial depends on the saved
// completion instead, so it returns on every start until it has been completed.
void GameplayTutorialStateMachine::ChooseTutorial() {
  GameplayTutorialMode = GameplayTutorialModes::None;
  MainApp* app = MainApp::Instance();
  const Enums::GameMode mode = app ? app->CurrentGameMode() : Enums::GameMode::None;
  switch (mode) {
    case Enums::GameMode::Hunt:
      if (MatchRecords::ModePlayCount(mode) == 0) GameplayTutorialMode = GameplayTutorialModes::FirstMatch;
      break;
    case Enums::GameMode::Coop:
      if (MatchRecords::ModePlayCount(mode) == 0) GameplayTutorialMode = GameplayTutorialModes::Coop;
      break;
    case Enums::GameMode::SurvivorIO:
      if (MatchRecords::ModePlayCount(mode) == 0) GameplayTutorialMode = GameplayTutorialModes::Survive;
      break;
    case Enums::GameMode::BounterHunter:
      if (MatchRecords::ModePlayCount(mode) == 0) GameplayTutorialMode = GameplayTutorialModes::BountyHunt;
      break;
    case Enums::GameMode::IntroTutorial:
      if (!MatchRecords::IsGamePlayCompleted()) {
        GameplayTutorialMode = GameplayTutorialModes::Initial;
        if (_tutorialCompletePanal) _tutorialCompletePanal->GetGameObject().SetActive(false);
        if (Player* hero = engine::FindObjectOfType<Player>()) hero->PlayerTransform().SetEulerAngles({0, -100, 0});
      }
      break;
    default:
      break;
  }
  // With nothing to teach, the object is removed from the session. Only the peer with state
  // authority despawns it; the others just keep mode None, for which SceneReadyForTutorial enters
  // no state.
  if (GameplayTutorialMode == GameplayTutorialModes::None && HasStateAuthority())
    if (net::NetworkRunner* runner = Runner()) runner->Despawn(Object());
}

// Leaves the old state before entering the new one. Asking for the state already running is
// ignored, so its Enter does not run twice. A null newState is allowed: it exits the current state
// and leaves none running.
void GameplayTutorialStateMachine::ChangeState(GameplayTutorialBaseState* newState) {
  if (_currentTutorialState && newState == _currentTutorialState) return;
  if (_currentTutorialState) _currentTutorialState->Exit();
  // Set before Enter, so an event raised while the new state is entering is already routed to it
  // by the forwarding handlers below.
  _currentTutorialState = newState;
  // Stays true even after a change to null, which lets GameStarted tell an introduction that has
  // already ended from one that never began.
  _anyStateEntered = true;
  if (_currentTutorialState) _currentTutorialState->Enter();
}

GameplayTutorialBaseState* GameplayTutorialStateMachine::GetInitialState() { return MoveState.get(); }

// Unlike ChangeState, this restarts the initial state even when it is already current: it is
// exited and entered again.
void GameplayTutorialStateMachine::BeginCurrentTutorialState() {
  GameplayTutorialBaseState* initial = GetInitialState();
  if (!initial) {
    engine::Debug::LogError("Current Tutorial State is Null. Something wrong here.....");
    return;
  }
  if (_currentTutorialState) _currentTutorialState->Exit();
  _currentTutorialState = initial;
  _anyStateEntered = true;
  initial->Enter();
}

void GameplayTutorialStateMachine::SceneReadyForTutorial() {
  _sceneReadyDone = true;
  // The test is the saved completion, not the chosen mode, so a mode introduction played before
  // the basic tutorial is completed also starts without the clock and ranking. ActivateUIelements
  // brings them back.
  if (!MatchRecords::IsGamePlayCompleted()) {
    if (UITimeController* clock = engine::FindObjectOfType<UITimeController>(true))
      if (clock->RemTimePanel()) clock->RemTimePanel()->SetActive(false);
    if (UIHuntModeLeaderBoard* ranking = engine::FindObjectOfType<UIHuntModeLeaderBoard>(true))
      if (ranking->LeaderBoardPanel()) ranking->LeaderBoardPanel()->SetActive(false);
  }
  SetActiveByName("Settings Button", false);
  switch (GameplayTutorialMode) {
    case GameplayTutorialModes::Initial:
      if (CameraController* camera = CameraController::Instance()) camera->RPC_ZoomOut();
      ChangeState(MoveState.get());
      break;
    case GameplayTutorialModes::FirstMatch:
      ChangeState(FirstMatchIntroState.get());
      break;
    case GameplayTutorialModes::Survive:
      ChangeState(SurviveState.get());
      break;
    case GameplayTutorialModes::BountyHunt:
      ChangeState(BountyHuntState.get());
      break;
    case GameplayTutorialModes::Coop:
      ChangeState(CoopState.get());
      break;
    case GameplayTutorialModes::None:
      break;
  }
}

// Fills the cached player only when it is empty, so a player found earlier is kept. LocalPlayer
// does the same lookup without storing the result, because it is const.
void GameplayTutorialStateMachine::FetchPlayer() {
  if (_player) return;
  MainApp* app = MainApp::Instance();
  _player = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

Player* GameplayTutorialStateMachine::LocalPlayer() const {
  if (_player) return _player.Get();
  MainApp* app = MainApp::Instance();
  return app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
}

// The camera, heal area and player are refreshed for every mode; all that follows the mode check
// belongs to the initial tutorial alone.
void GameplayTutorialStateMachine::GameStarted() {
  _mainCam = engine::Camera::Main();
  _hits.clear();
  engine::GameObject* heal = engine::FindObjectByName("HealArea");
  _healArea = heal ? &heal->GetTransform() : nullptr;
  MainApp* app = MainApp::Instance();
  _player = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (GameplayTutorialMode != GameplayTutorialModes::Initial) return;
  if (Player* hero = _player.Get()) {
    // The initial tutorial starts with life changed by -40 and 3 XP already gained.
    if (PlayerLifeController* life = hero->PlayerLifeController()) life->RPC_ChangePlayerLife(-40, false);
    if (PlayerXPController* xp = hero->PlayerXPController()) xp->PlayerGainedXP(3, false);
  }
  if (!_healArea) engine::Debug::LogError("No Heal Area In The Scene.");
  // Only the state authority spawns the networked marker, so on other peers this method leaves
  // _healAreaDisplayer unset. The marker starts hidden.
  if (HasStateAuthority())
    if (net::NetworkRunner* runner = Runner()) {
      net::NetworkObject* marker = runner->Spawn(kHealMarkerTemplate);
      if (marker) {
        _healAreaDisplayer = &marker->GetTransform();
        marker->GetGameObject().SetActive(false);
        // Shifts the marker from the heal area's origin: an area at (10, 0, 5) puts it at (9.15,
        // 1.5, 5). Without a heal area it stays where it was spawned.
        if (_healArea) _healAreaDisplayer->SetPosition(_healArea->GetPosition() + engine::Vector3{-0.85f, 1.5f, 0});
      }
    }
  // A touch during the opening zoom already moved the intro on; asking for the first step again
  // would leave the match paused in it for good.
  if (!_anyStateEntered) ChangeState(GetInitialState());
}

// Returns whichever EnemyAI the search yields, not the nearest, or null when there is none;
// callers must handle null.
engine::Transform* GameplayTutorialStateMachine::GetAttackStateEnemyOnMap() const {
  EnemyAI* enemy = engine::FindObjectOfType<EnemyAI>();
  return enemy ? &enemy->GetTransform() : nullptr;
}

// Counts hits on the enemy layer within the player's current Range stat, so the result follows
// range upgrades. _hits is cleared first and refilled on each call. Returns 0 when the player,
// runner or stats are missing.
int GameplayTutorialStateMachine::GetTotalEnemyInRange() {
  _hits.clear();
  Player* hero = LocalPlayer();
  net::NetworkRunner* runner = Runner();
  if (!hero || !runner || !hero->SkillStatController()) return 0;
  const float range = hero->SkillStatController()->GetStatValue(Enums::StatTypes::Range);
  return runner->LagCompensation().OverlapSphere(
      hero->PlayerTransform().GetPosition(), range, Object()->InputAuthority(), _hits,
      physics::LayerMask::GetMask(GromvarConstants::AppConstants::EnemyLayerName));
}

// Adds 250 to the panel's current y instead of setting a fixed place, so calls add up: from -250
// the first gives 0 and a second 250.
void GameplayTutorialStateMachine::ResetSkillStatPanelForTutorial() {
  UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
  engine::RectTransform* panel = popup ? popup->PanelParent() : nullptr;
  if (!panel) return;
  engine::Vector2 p = panel->GetAnchoredPosition();
  panel->SetAnchoredPosition({p.x, p.y + 250});
}

void GameplayTutorialStateMachine::ActivateUIelements() {
  if (UIHuntModeLeaderBoard* ranking = engine::FindObjectOfType<UIHuntModeLeaderBoard>(true)) ranking->ActivateUI();
  if (UITimeController* clock = engine::FindObjectOfType<UITimeController>(true)) clock->ActivateUI();
}

void GameplayTutorialStateMachine::DisplayTime() {
  UITimeController* clock = engine::FindObjectOfType<UITimeController>(true);
  if (!clock) return;
  if (TargetDisplayer && clock->RemTimePanel())
    TargetDisplayer->DisplayUI(&clock->RemTimePanel()->GetTransform(), 0, false);
  ActivateMask(&clock->GetTransform(), false);
}

// Returns before touching the mask when there is no board, so the screen is not masked with
// nothing to point at.
void GameplayTutorialStateMachine::DisplayLeaderboard() {
  UIHuntModeLeaderBoard* ranking = engine::FindObjectOfType<UIHuntModeLeaderBoard>(true);
  engine::GameObject* board = ranking ? ranking->LeaderBoardPanel() : nullptr;
  if (!board) return;
  if (TargetDisplayer) TargetDisplayer->DisplayUI(&board->GetTransform(), 1, true);
  ActivateMask(&board->GetTransform(), false);
}

// Shows the mask with its cutout fitted to the target, using the target's sprite if it has an
// Image. The mask stays up until StopTutorialAnimation, so each use needs that call afterwards.
void GameplayTutorialStateMachine::ActivateMask(engine::Transform* target, bool hand) {
  if (!target) return;
  if (_maskPanel) _maskPanel->GetGameObject().SetActive(true);
  if (_cutoutMaskObject) {
    const engine::Image* picture = target->GetGameObject().GetComponent<engine::Image>();
    _cutoutMaskObject->FitTo(*target, picture ? picture->GetSprite() : std::string());
  }
  if (hand) AnimateTutorialHand(target);
}

void GameplayTutorialStateMachine::AnimateTutorialHand(engine::Transform* target) {
  if (!_tutorialHand || !target) return;
  engine::Transform& hand = *_tutorialHand;
  hand.SetLocalScale({1, 1, 1});
  hand.GetGameObject().SetActive(true);
  // The old swing must end before the angle is reset; left running, it would overwrite the reset
  // and fight the new one.
  engine::tween::Kill(&hand);
  hand.SetLocalEulerAngles({0, 0, 0});
  float width = 0;
  if (auto* rect = hand.GetGameObject().GetComponent<engine::RectTransform>()) width = rect->GetSizeDelta().x;
  // Places the hand one hand-width to the right of the target: a width of 100 and a target at x
  // 200 give x 300.
  hand.SetPosition(target->GetPosition() + engine::Vector3{width, 0, 0});
  // Swings between 0 and 10 degrees, half a second each way, and loops without end until it is
  // killed.
  engine::tween::LocalRotate(hand, {0, 0, 10}, 0.5f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

// Undoes ActivateMask and AnimateTutorialHand. The tween is killed before the rotation is reset,
// so the hand is upright the next time it is shown.
void GameplayTutorialStateMachine::StopTutorialAnimation() {
  if (_tutorialHand) {
    engine::tween::Kill(_tutorialHand.Get());
    _tutorialHand->SetLocalEulerAngles({0, 0, 0});
    _tutorialHand->GetGameObject().SetActive(false);
  }
  if (_maskPanel) _maskPanel->GetGameObject().SetActive(false);
  if (_cutoutMaskObject) _cutoutMaskObject->Clear();
}

// Glides the camera to a world position in one second, then calls done, which may be null. With no
// main camera done runs at once, so a caller waiting for arrival is not left hanging.
void GameplayTutorialStateMachine::MoveCamera(const engine::Vector3& to, std::function<void()> done) {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) {
    if (done) done();
    return;
  }
  // The rig carries the camera: move what the follow camera moves.
  engine::Transform* rig = cam->GetTransform().GetParent() ? cam->GetTransform().GetParent() : &cam->GetTransform();
  // Ends any earlier move first, so two tweens never pull the rig to different places.
  engine::tween::Kill(rig);
  engine::Tween move = engine::tween::Move(*rig, to, 1);
  if (done) move.OnComplete(std::move(done));
}

void GameplayTutorialStateMachine::AnimateCameraToPiggy(const engine::Vector3& camPlayerPosDifference) {
  FetchPlayer();
  StartCoroutine(CameraToPiggy(camPlayerPosDifference));
}

// The offset is taken by value because the coroutine outlives the caller's argument; a reference
// could dangle after the first wait.
engine::Routine GameplayTutorialStateMachine::CameraToPiggy(engine::Vector3 offset) {
  co_await engine::WaitForSeconds(0.5f);
  // The follow camera is switched off before the move, or it would go on steering the rig back to
  // the player. It stays off until ResetCamToPlayer finishes.
  if (CameraController* follow = CameraController::Instance()) follow->SetEnabled(false);
  engine::Transform* enemy = GetAttackStateEnemyOnMap();
  // Lives in the coroutine's frame, so the lambda's reference to it stays valid while the routine
  // is suspended.
  bool arrived = false;
  // The offset is target minus camera, so subtracting it keeps the same framing: an enemy at (10,
  // 0, 5) with offset (0, -8, 6) puts the camera at (10, 8, -1). With no enemy, the world origin
  // is framed.
  MoveCamera((enemy ? enemy->GetPosition() : engine::Vector3{}) - offset, [&arrived] { arrived = true; });
  co_await engine::WaitUntil([&arrived] { return arrived; });
  // Survive accepts a tap only while this flag is set, and an accepted tap clears it. Setting it
  // after arrival keeps this camera flight from granting a tap before the enemy is in view.
  if (SurviveState) SurviveState->ActivateTap();
  GameManager::OnGamePaused.Raise(true);
}

// Asks for the boss with delay 0 and starts the move at once, without waiting for either. Pausing
// is left to the caller, and the follow camera stays off until ResetCamToPlayer.
void GameplayTutorialStateMachine::AnimateCameraToBoss(const engine::Vector3& camPlayerPosDifference) {
  FetchPlayer();
  if (Modes.SpawnMiniBoss)
    Modes.SpawnMiniBoss(0);
  else
    engine::Debug::LogWarning("No mini-boss spawner in this match");
  if (CameraController* follow = CameraController::Instance()) follow->SetEnabled(false);
  engine::GameObject* spot = engine::FindObjectByName("BossSpawnPos");
  MoveCamera((spot ? spot->GetTransform().GetPosition() : engine::Vector3{}) - camPlayerPosDifference, nullptr);
}

// Flies back to the player with the same offset as the outward flight. The game resumes and
// following restarts only on arrival; enabling the follow camera earlier would make it compete
// with the tween.
void GameplayTutorialStateMachine::ResetCamToPlayer(const engine::Vector3& camPlayerPosDifference) {
  FetchPlayer();
  Player* hero = _player.Get();
  const engine::Vector3 at = hero ? hero->PlayerTransform().GetPosition() : engine::Vector3{};
  MoveCamera(at - camPlayerPosDifference, [] {
    GameManager::OnGamePaused.Raise(false);
    if (CameraController* follow = CameraController::Instance()) follow->SetEnabled(true);
  });
}

void GameplayTutorialStateMachine::DislayTreasurePiggy(engine::Transform* target) {
  if (TargetDisplayer) TargetDisplayer->DisplaySceneObject(target, -1);
}

// Sets the patrol expiry to 60 on the EnemyAI the search returns. It does nothing if there is no
// enemy, state machine or patrol state.
void GameplayTutorialStateMachine::SetTreasurePiggyAnExpire() {
  EnemyAI* enemy = engine::FindObjectOfType<EnemyAI>();
  EnemyAIStateMachine* machine = enemy ? enemy->GetGameObject().GetComponent<EnemyAIStateMachine>() : nullptr;
  if (machine && machine->PatrolState) machine->PatrolState->SetExpireTimer(60);
}

// Shared by the three info panels. A non-empty info is used as a translation key when the
// localization manager exists; otherwise it is shown as it stands. The text is updated even when
// the panel is being hidden.
void GameplayTutorialStateMachine::PanelState(engine::Transform* panel, engine::Text* text,
                                              engine::RoutineHandle& closer, bool isActive, const std::string& info,
                                              bool closeAfter) {
  if (!panel) return;
  panel->GetGameObject().SetActive(isActive);
  if (text) {
    if (TextLocalizationManager* i18n = TextLocalizationManager::Instance(); i18n && !info.empty()) {
      i18n->SetKeyTranslation(&text->GetTransform(), info);
      text->SetText(i18n->GetKeyTranslation(info));
    } else {
      // Clears the bound term so the localized component does not put an earlier translation back
      // over the plain text.
      if (auto* bound = text->GetGameObject().GetComponent<sdk::LocalizedText>()) bound->SetTerm("");
      text->SetText(info);
    }
  }
  if (closeAfter) {
    // Restarts the countdown, so an older one cannot close the panel early: shown at 0 s and again
    // at 2 s, it closes at 5 s, not 3 s.
    StopCoroutine(closer);
    closer = StartCoroutine(ClosePanelAfter(panel));
  }
}

engine::Routine GameplayTutorialStateMachine::ClosePanelAfter(engine::Transform* panel) {
  // Held as a Ref because the panel may be destroyed during the three-second wait; the raw pointer
  // would not reveal that.
  engine::Ref<engine::Transform> held = panel;
  co_await engine::WaitForSeconds(3);
  if (held) held->GetGameObject().SetActive(false);
}

// Each panel has its own closer handle, so restarting one panel's countdown leaves the other two
// alone.
void GameplayTutorialStateMachine::BasicTutorialPanelState(bool isActive, const std::string& info, bool closeAfter) {
  PanelState(_basicTutorialPanel.Get(), _basicTutorialInfoText.Get(), _basicCloser, isActive, info, closeAfter);
}
void GameplayTutorialStateMachine::HealPanelState(bool isActive, const std::string& info, bool closeAfter) {
  PanelState(_healTutorialPanel.Get(), _healTutorialInfoText.Get(), _healCloser, isActive, info, closeAfter);
}
void GameplayTutorialStateMachine::BossPanelState(bool isActive, const std::string& info, bool closeAfter) {
  PanelState(_bossTutorialPanel.Get(), _bossTutorialInfoText.Get(), _bossCloser, isActive, info, closeAfter);
}

// The result panel comes from a hook the match may not have set. Completion is saved either way,
// so a match without the panel still records the tutorial as done.
void GameplayTutorialStateMachine::TutorialComplete() {
  PlayerPrefsManager::SetUsdGainedOnLastSession(false);
  if (TutorialCompletePanel)
    TutorialCompletePanel();
  else
    engine::Debug::LogWarning("No tutorial result panel in this match");
  MatchRecords::SaveGamePlayCompleted();
}

void GameplayTutorialStateMachine::BeginPlayerLevelUpAnimations() { StartCoroutine(LevelUpTexts()); }

// Shows "+ Damage" after one second and "+ Life" one second later. The player is looked up again
// for each text, since it may have gone during the wait.
engine::Routine GameplayTutorialStateMachine::LevelUpTexts() {
  co_await engine::WaitForSeconds(1);
  for (const char* text : {"+ Damage", "+ Life"}) {
    Player* hero = LocalPlayer();
    if (hero && hero->PlayerTextController())
      hero->PlayerTextController()->RPC_InitText(hero->Object(), text, Enums::PlayerTextType::Xp, 3, nullptr);
    // Converted to std::string to compare the characters; comparing the two const char pointers
    // would compare addresses. Only the first text is followed by a wait.
    if (std::string(text) == "+ Damage") co_await engine::WaitForSeconds(1);
  }
}

// The survive state holds no subscription of its own, so its taps and spawn events arrive through
// the machine, and only while it is current. The null check matters: with no state running and
// none built, two null pointers would compare equal.
void GameplayTutorialStateMachine::FingerTapped(const engine::Touch&) {
  if (_currentTutorialState && _currentTutorialState == SurviveState.get()) SurviveState->FingerTapped();
}

void GameplayTutorialStateMachine::USDSpawned(engine::Transform* pickup) {
  if (_currentTutorialState && _currentTutorialState == SurviveState.get()) SurviveState->USDSpawned(pickup);
}

void GameplayTutorialStateMachine::PiggySpawned(engine::Transform* chicken) {
  if (_currentTutorialState && _currentTutorialState == SurviveState.get()) SurviveState->PiggySpawned(chicken);
}

// This and the following queries read the visuals' own active flag and answer false when the
// object does not exist.
bool GameplayTutorialStateMachine::IsMaskShown() const {
  return _maskPanel && _maskPanel->GetGameObject().ActiveSelf();
}
bool GameplayTutorialStateMachine::IsHandShown() const {
  return _tutorialHand && _tutorialHand->GetGameObject().ActiveSelf();
}
bool GameplayTutorialStateMachine::IsBasicPanelShown() const {
  return _basicTutorialPanel && _basicTutorialPanel->GetGameObject().ActiveSelf();
}
std::string GameplayTutorialStateMachine::BasicPanelText() const {
  return _basicTutorialInfoText ? _basicTutorialInfoText->GetText() : std::string();
}
bool GameplayTutorialStateMachine::IsHealPanelShown() const {
  return _healTutorialPanel && _healTutorialPanel->GetGameObject().ActiveSelf();
}
// True only for a panel that exists and is inactive; a missing panel does not count as hidden.
bool GameplayTutorialStateMachine::IsTutorialCompletePanelHidden() const {
  return _tutorialCompletePanal && !_tutorialCompletePanal->GetGameObject().ActiveSelf();
}

/*
 * Follows the hero with a camera rig, fits the view to the hero's range stat and plays the opening
 * zoom that leads into the match. LateUpdate moves the rig, while zooms and shakes act on the main
 * camera below it, so following and effects do not overwrite each other. RPC_CheckGameState either
 * hands over to the tutorial or calls RPC_ZoomOut, whose OpeningMove can raise
 * GameManager::OnGameStarted. That event makes GameStarted listen for stat changes, so Initialize
 * must have supplied the stats by then, or the view will not follow them.
 */
#include "match/CameraController.h"

#include <algorithm>
#include <cmath>

#include "common/Utilities.h"
#include "heroes/SkillStatController.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "match/MatchRecords.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"
#include "services/AttributionConstants.h"
#include "services/AttributionController.h"
#include "services/CloudAnalyticsController.h"
#include "services/GromvarAnalyticsController.h"
#include "services/RemoteConfigDataManager.h"

namespace {
Enums::GameMode CurrentMode() {
  MainApp* app = MainApp::Instance();
  return app ? app->CurrentGameMode() : Enums::GameMode::None;
}
}  // namespace

// The controller is added last because its Awake looks up the main camera and its listener, which
// must be in place by then.
CameraController* CameraController::CreateDefault() {
  engine::GameObject* rig = engine::GameObject::Create("CameraController");
  engine::GameObject* main = engine::GameObject::Create("Main Camera", &rig->GetTransform());
  main->SetTag("MainCamera");
  main->AddComponent<engine::Camera>();
  main->AddComponent<engine::AudioListener>();
  engine::GameObject* player = engine::GameObject::Create("Player Camera", &rig->GetTransform());
  player->AddComponent<engine::Camera>();
  return rig->AddComponent<CameraController>();
}

// Each unit of range adds 1.25 to the view: range 3 gives 6.5 and range 5 gives 9. The floor of 6
// applies below a range of 2.6.
float CameraController::ViewSizeForRange(float range) { return std::max(6.0f, (range - 3) * 1.25f + 6.5f); }

bool CameraController::IsPerspective() const {
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  return remote && remote->GameConfigData.Perspective;
}

void CameraController::Awake() {
  _instance = this;
  _mainCamTransform = engine::Camera::Main();
  if (_mainCamTransform) _mainCamTransform->SetOrthographic(true);
  // Known from the start: the local hero may spawn, and take over the listening, before Start runs.
  if (_mainCamTransform)
    MainCameraAudioListener = _mainCamTransform->GetGameObject().GetComponent<engine::AudioListener>();
}

void CameraController::OnDestroy() {
  // Cleared only if this rig is the registered one, so the end of an old rig does not wipe out its
  // successor.
  if (_instance.Get() == this) _instance.Reset();
}

void CameraController::Start() {
  if (_mainCamTransform)
    MainCameraAudioListener = _mainCamTransform->GetGameObject().GetComponent<engine::AudioListener>();
  if (!MainCameraAudioListener) engine::Debug::Log("There is no Audip Listener on Main Cam");

  engine::Camera* other = nullptr;
  // If there are several other cameras, the last one in the list is taken. It is switched off
  // until EnablePlayerCamera is called.
  for (engine::Camera* c : engine::Camera::AllCameras())
    if (c != _mainCamTransform.Get()) other = c;
  if (other) {
    _playerCamera = other;
    other->GetGameObject().SetActive(false);
  } else {
    engine::Debug::LogError("Could not get player camera gameobject");
  }

  engine::Camera* cam = _mainCamTransform.Get();
  if (!cam) return;
  // The try-out keeps the plain view; a first match looks closer.
  const bool tryOut = CurrentMode() == Enums::GameMode::Try;
  if (!tryOut && !MatchRecords::IsGamePlayCompleted()) {
    // Starts very close, from where OpeningMove widens the view to 5.75.
    cam->SetOrthographicSize(1);
  } else if (!tryOut && IsPerspective()) {
    cam->SetOrthographic(false);
    cam->SetFieldOfView(40);
    cam->SetOrthographicSize(3.75f);
    cam->GetTransform().SetLocalPosition({0, 1, -3.7500002f});
  } else {
    cam->SetOrthographicSize(3.75f);
  }
}

// Besides returning the size, this stores the range in attackRange, against which
// ChangeOrthographicSize measures the next change. Without stats the range is 0 and the size is
// the minimum of 6.
float CameraController::ViewSizeFromRangeStat() {
  SkillStatController* stats = _skillStatController.Get();
  const float range = stats ? stats->GetStatValue(Enums::StatTypes::Range) : 0.0f;
  attackRange = range;
  return ViewSizeForRange(range);
}

void CameraController::Initialize(SkillStatController* stats) { _skillStatController = stats; }

void CameraController::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
  // Makes up for a zoom that was requested while this component was off.
  if (_zoomPending) RPC_ZoomOut();
}

void CameraController::OnDisable() {
  _subscriptions.Clear();
  if (_isInited) _statSubscription = engine::Subscription();
}

void CameraController::GameStarted() {
  SkillStatController* stats = _skillStatController.Get();
  if (!stats) return;
  // Assigning replaces the subscription of an earlier start.
  _statSubscription =
      stats->OnStatChanged.Subscribe(this, [this](Enums::StatTypes changed) { ChangeOrthographicSize(changed); });
  _isInited = true;
}

// Runs for a change of any stat and ignores which one it was; comparing the range with the stored
// one filters out the rest. From range 5, a change to 5.05 does nothing, while 5.5 widens the view
// from 9 to 9.625. First matches and the try-out keep their fixed views.
void CameraController::ChangeOrthographicSize(Enums::StatTypes) {
  SkillStatController* stats = _skillStatController.Get();
  if (!MatchRecords::IsGamePlayCompleted() || CurrentMode() == Enums::GameMode::Try || !stats || !stats->IsSpawned())
    return;
  const float range = stats->GetStatValue(Enums::StatTypes::Range);
  if (!(range > 3) || std::fabs(range - attackRange) <= 0.1f) return;
  const float size = ViewSizeFromRangeStat();
  engine::Camera* cam = _mainCamTransform.Get();
  if (!cam) return;
  if (IsPerspective()) {
    cam->SetOrthographic(false);
    cam->SetFieldOfView(40);
    cam->SetOrthographicSize(size);
    // In perspective the distance of the camera sets what is visible, so it is moved back in
    // proportion to the size: size 7 gives z = 7 / 3.5 * -5.75 = -11.5.
    engine::tween::LocalMove(cam->GetTransform(), {0, 1, size / 3.5f * -5.75f}, 1);
  } else {
    // A resize still running is ended first, so that two tweens do not pull at the same value.
    _sizeTween.Kill();
    _sizeTween = engine::tween::OrthoSize(*cam, size, 1);
  }
}

void CameraController::LateUpdate() {
  if (!PlayerTransform) return;
  const engine::Vector3 hero = PlayerTransform->GetPosition();
  CamPosition = hero + engine::Vector3{CamTransformXDifference, CamTransformYDifference, CamTransformZDifference};
  // The rig covers this share of the remaining distance per frame, which makes it slow down as it
  // gets near. The upper limit of 1 keeps a long frame from carrying it past the target.
  const float t = std::clamp(engine::Time::DeltaTime() * CamSpeed, 0.0f, 1.0f);
  engine::Transform& rig = GetTransform();
  rig.SetPosition(rig.GetPosition() + (CamPosition - rig.GetPosition()) * t);
  rig.LookAt(hero);
}

void CameraController::ShakeEffect() {
  // The running shake is ended and its tilt removed first, or the new shake would start from a
  // tilted camera.
  if (_playerDamagedTweener) ResetCamShakeTween();
  if (!_mainCamTransform) return;
  _playerDamagedTweener =
      engine::tween::ShakeRotation(_mainCamTransform->GetTransform(), CamShakeDuration, CamShakeStrength, 10, 90, true);
}

void CameraController::ResetCamShakeTween() {
  _playerDamagedTweener.Kill();
  if (!_mainCamTransform) return;
  engine::Transform& cam = _mainCamTransform->GetTransform();
  engine::Vector3 pos = cam.GetLocalPosition();
  // Only the sideways offset is cleared; y and z hold the distance set by the view and have to
  // stay.
  pos.x = 0;
  cam.SetLocalPosition(pos);
  engine::Vector3 euler = cam.GetLocalEulerAngles();
  cam.SetLocalEulerAngles({0, 0, euler.z});
}

void CameraController::AudioListenerEnabled(bool enabled) {
  if (MainCameraAudioListener) MainCameraAudioListener->SetEnabled(enabled);
}

void CameraController::EnablePlayerCamera() {
  if (_playerCamera) _playerCamera->GetGameObject().SetActive(true);
}

void CameraController::TestCameraChange() {
  if (!_mainCamTransform) return;
  _mainCamTransform->SetOrthographic(false);
  _mainCamTransform->SetFieldOfView(40);
  _mainCamTransform->GetTransform().SetLocalPosition({0, 1, -_mainCamTransform->GetOrthographicSize()});
}

void CameraController::TestCameraDefault() {
  if (!_mainCamTransform) return;
  _mainCamTransform->SetOrthographic(true);
  _mainCamTransform->GetTransform().SetLocalPosition({0, 1, -5});
}

// In a tutorial game the zoom is not started here. Listeners of OnSceneReadyForTutorial are told
// after a short wait instead.
void CameraController::RPC_CheckGameState() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsTutorialGame(true)) {
    StartCoroutine(TutorialHandOver());
    return;
  }
  RPC_ZoomOut();
}

engine::Routine CameraController::TutorialHandOver() {
  co_await engine::WaitForSeconds(0.2f);
  OnSceneReadyForTutorial.Raise();
}

void CameraController::RPC_ZoomOut() {
  if (_isZoomedOut) return;
  // A mode introduction may ask while it has the follow camera switched off for its own camera
  // moves; the zoom then runs once the camera is back on.
  if (!IsActiveAndEnabled()) {
    _zoomPending = true;
    return;
  }
  _zoomPending = false;
  // Set before the routine starts, so a second request during the move is ignored and the match is
  // not started twice.
  _isZoomedOut = true;
  StartCoroutine(OpeningMove());
}

engine::Routine CameraController::OpeningMove() {
  const Enums::GameMode mode = CurrentMode();
  const bool introCompleted = MatchRecords::IsGamePlayCompleted();
  engine::Camera* cam = _mainCamTransform.Get();
  float target;
  if (mode == Enums::GameMode::Try)
    target = 7;
  else if (!introCompleted)
    target = 5.75f;
  else
    target = ViewSizeFromRangeStat();

  if (mode == Enums::GameMode::Try) {
    if (cam) cam->SetOrthographicSize(target);
    co_await engine::WaitForSeconds(0.2f);
  } else if (IsPerspective()) {
    // Perspective does not use the target chosen above: it takes its size from the range stat even
    // in a first match, which also stores the range for later comparisons.
    const float size = ViewSizeFromRangeStat();
    if (cam) {
      cam->SetOrthographicSize(size);
      engine::tween::LocalMove(cam->GetTransform(), {0, 1, -size}, 1).SetEase(engine::Ease::InOutSine);
    }
    // Waits a single frame, so the match can start while the camera is still gliding back. The
    // flat view below waits until its zoom has finished.
    co_await engine::NextFrame();
  } else if (cam) {
    engine::Tween blend = engine::tween::OrthoSize(*cam, target, 1).SetEase(engine::Ease::InOutSine);
    co_await blend.WaitForCompletion();
  }

  if (!introCompleted) {
    // The tutorial start is reported only while no match has been counted yet; the game start
    // below is raised either way.
    if (MatchRecords::TotalPlayedMatchCount() == 0) {
      if (AttributionController* attribution = AttributionController::Instance())
        attribution->SendAttributionEvent(AttributionConstants::tutorialgame1_start);
      if (auto* analytics = CloudAnalyticsController::Product())
        analytics->TutorialGameStart(0, CloudAnalyticsController::CurrentMatchId());
    }
    GameManager::OnGameStarted.Raise();
  } else if (mode == Enums::GameMode::Try || !IntroBanner || !IntroBanner()) {
    GameManager::OnGameStarted.Raise();
  }
}

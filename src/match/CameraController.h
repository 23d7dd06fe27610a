#pragma once
// The match camera rig: it follows the local hero from a fixed offset, sizes the view to the hero's
// attack range, shakes when the hero is hit, and runs the opening move that starts the match (or
// hands over to the in-match tutorial).
#include <functional>

#include "common/Enums.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

class SkillStatController;

class CameraController : public engine::Component {
 public:
  // The newest instance.
  static CameraController* Instance() { return _instance.Get(); }
  // The rig with its main camera and the hidden player camera, in the active scene.
  static CameraController* CreateDefault();
  // Raised when the opening move hands the match start to the in-match tutorial.
  static inline engine::Event<> OnSceneReadyForTutorial;
  // The match intro banner, which starts the match at its end once the gameplay tutorial is done;
  // false when the scene has none (the camera then starts the match itself).
  static inline std::function<bool()> IntroBanner;

  // A handle: the hero can be despawned while the camera lives on (leaving a match).
  engine::Ref<engine::Transform> PlayerTransform;
  engine::Ref<engine::AudioListener> MainCameraAudioListener;
  float attackRange = 0;
  engine::Vector3 CamPosition{};
  float CamSpeed = 2;
  float CamTransformXDifference = 10;
  float CamTransformYDifference = 10;
  float CamTransformZDifference = 0;
  float CamShakeDuration = 0.3f;
  engine::Vector3 CamShakeStrength{0, 0, 1.35f};

  // The view size for a range stat: wider range, wider view; at least 6.
  static float ViewSizeForRange(float range);

  void RPC_CheckGameState();
  void RPC_ZoomOut();
  void ShakeEffect();
  void AudioListenerEnabled(bool enabled);
  void EnablePlayerCamera();
  engine::Camera* PlayerCamera() const { return _playerCamera.Get(); }
  engine::Camera* MainCamera() const { return _mainCamTransform.Get(); }
  bool IsZoomedOut() const { return _isZoomedOut; }
  void TestCameraChange();
  void TestCameraDefault();
  // The local hero's stats (its range sizes the view).
  void Initialize(SkillStatController* stats);
  void GameStarted();
  void ChangeOrthographicSize(Enums::StatTypes changed);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine OpeningMove();
  engine::Routine TutorialHandOver();
  void ResetCamShakeTween();
  // The view size from the local hero's range stat (stored in attackRange).
  float ViewSizeFromRangeStat();
  bool IsPerspective() const;

  static inline engine::Ref<CameraController> _instance;
  engine::Tween _playerDamagedTweener;
  engine::Ref<engine::Camera> _mainCamTransform;
  bool _isInited = false;
  bool _isZoomedOut = false;
  bool _zoomPending = false;
  engine::Ref<engine::Camera> _playerCamera;
  engine::Ref<SkillStatController> _skillStatController;
  engine::Subscriptions _subscriptions;
  engine::Subscription _statSubscription;
  engine::Tween _sizeTween;
};

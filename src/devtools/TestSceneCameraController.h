#pragma once
// The enemy test scene's camera: orthographic, following the first hero of the scene (looked for
// again while there is none: it spawns after the scene starts and the hero switch replaces it) from a fixed
// offset, easing toward it by the frame time x CamSpeed (at most the whole way) after each frame's
// updates, and looking at it. It eases from where it last put the camera, so the match's camera rig
// (whose late update comes first) does not move it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
}  // namespace engine

class TestSceneCameraController : public engine::Component {
 public:
  // The newest instance; absent outside the enemy test scene.
  static TestSceneCameraController* Instance() { return _instance.Get(); }

  engine::Ref<engine::Transform> PlayerTransform;
  engine::Vector3 CamPosition{};
  float CamSpeed = 2;
  float CamTransformXDifference = 1.3f;
  float CamTransformYDifference = 7.4f;
  float CamTransformZDifference = 11;

  // The camera's next position from where it stands, toward the target, for a frame of dt seconds.
  static engine::Vector3 Step(const engine::Vector3& from, const engine::Vector3& target, float dt, float speed);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FindHero();

  engine::Vector3 _position{};

  static inline engine::Ref<TestSceneCameraController> _instance;
};

#include "devtools/TestSceneCameraController.h"

#include <algorithm>

#include "heroes/Player.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

engine::Vector3 TestSceneCameraController::Step(const engine::Vector3& from, const engine::Vector3& target, float dt,
                                                float speed) {
  const float t = std::clamp(dt * speed, 0.0f, 1.0f);
  return from + (target - from) * t;
}

void TestSceneCameraController::Awake() {
  _instance = this;
  if (engine::Camera* main = engine::Camera::Main()) main->SetOrthographic(true);
}

void TestSceneCameraController::Start() {
  _position = GetTransform().GetPosition();
  FindHero();
}

void TestSceneCameraController::FindHero() {
  if (PlayerTransform) return;
  if (Player* hero = engine::FindObjectOfType<Player>()) PlayerTransform = &hero->GetTransform();
}

void TestSceneCameraController::LateUpdate() {
  // The hero spawns after the scene starts, and the hero switch replaces it: look again until found.
  FindHero();
  if (!PlayerTransform) return;
  const engine::Vector3 hero = PlayerTransform->GetPosition();
  CamPosition = hero + engine::Vector3{CamTransformXDifference, CamTransformYDifference, CamTransformZDifference};
  // Eased from where this camera put itself: the match's rig moves the main camera in its own late
  // update, and this one comes after it.
  _position = Step(_position, CamPosition, engine::Time::DeltaTime(), CamSpeed);
  engine::Transform& self = GetTransform();
  self.SetPosition(_position);
  self.LookAt(hero);
}

void TestSceneCameraController::OnDestroy() {
  if (_instance.Get() == this) _instance = {};
}

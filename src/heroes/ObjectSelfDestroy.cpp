/*
 * Counts down frame time from Start and destroys its game object at zero.
 */
#include "heroes/ObjectSelfDestroy.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"

void ObjectSelfDestroy::Start() {
  isInited = true;
  // The lifetime is read here, so a selfDestroyTime set before Start takes effect.
  destroyTimer = selfDestroyTime;
  if (isScalingToEnd) ScaleObject();
}

void ObjectSelfDestroy::ScaleObject() {
  engine::tween::Scale(GetTransform(), 0.0f, selfDestroyTime).SetEase(destroyCurve);
}

void ObjectSelfDestroy::Update() {
  if (!isInited) return;
  destroyTimer -= engine::Time::DeltaTime();
  if (destroyTimer <= 0) engine::Destroy(&GetGameObject());
}

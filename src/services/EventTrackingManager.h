#pragma once
// Starts the second analytics SDK on its first frame.
#include "platform/engine/Component.h"
#include "platform/engine/Singleton.h"

class EventTrackingManager : public engine::Component, public engine::Singleton<EventTrackingManager> {
 public:
  void Initialize();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

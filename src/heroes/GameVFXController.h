#pragma once
// The match scene's holder of the shared effect templates that enemies, spawners and heroes spawn.
#include "common/GameVFXDataContainer.h"
#include "platform/engine/Object.h"
#include "platform/net/NetworkBehaviour.h"

class GameVFXController : public net::NetworkBehaviour {
 public:
  // The newest instance.
  static GameVFXController* Instance() { return _instance.Get(); }

  GameVFXDataContainer Data;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<GameVFXController> _instance;
};

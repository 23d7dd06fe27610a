#pragma once
// Colours the level-up effect opaque green for the player whose hero levelled up; other heroes'
// effects keep the template's colour.
#include "platform/engine/Math.h"
#include "platform/net/NetworkBehaviour.h"

class LevelupEffect : public net::NetworkBehaviour {
 public:
  void RPC_LevelUpEffectColorInitialize();
  void Spawned() override { RPC_LevelUpEffectColorInitialize(); }
  void ResetState() override;

 protected:
  void Awake() override;

 private:
  engine::Color _templateColor = engine::Color::White();
};

/*
 * Tints the particles green on the peer that owns the effect and puts the template's colour back
 * when the object is reset.
 */
#include "heroes/LevelupEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/net/Rpc.h"

void LevelupEffect::Awake() {
  if (auto* particles = GetComponent<engine::ParticleSystem>()) _templateColor = particles->StartColor;
}

// Without this a reused effect would stay green for a hero of another player.
void LevelupEffect::ResetState() {
  if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->StartColor = _templateColor;
}

void LevelupEffect::RPC_LevelUpEffectColorInitialize() {
  if (NET_RPC(net::RpcSources::All, net::RpcTargets::All, RPC_LevelUpEffectColorInitialize)) return;
  if (!HasInputAuthority()) return;
  if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->StartColor = engine::Color{0, 1, 0, 1};
}

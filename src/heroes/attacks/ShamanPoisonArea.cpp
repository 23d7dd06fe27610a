/*
 * Lifts a new area and hides its cloud until Init brings the owner whose stats set its pulse rate
 * and lifetime.
 */
#include "heroes/attacks/ShamanPoisonArea.h"

#include "heroes/attacks/AttackTiming.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetworkRunner.h"

void ShamanPoisonArea::Spawned() {
  PulseArea::Spawned();
  GetTransform().SetPosition(GetTransform().GetPosition() + engine::Vector3::Up() * _heighttoxicCloud);
  if (engine::Transform* cloud = GetTransform().Find("ToxicCloud")) cloud->GetGameObject().SetActive(false);
}

void ShamanPoisonArea::Init(IPlayer* relatedPlayer) {
  TakeOwner(relatedPlayer);
  _pulsePeriod = AttackTiming::Divided(1, _owner.Stat(Enums::StatTypes::AttackSpeed));
  // Started here because this class gives no first delay at spawn; without it the first pulse
  // would come at once, not one period later.
  _pulseTimer = _pulsePeriod ? net::TickTimer::CreateFromSeconds(Runner(), *_pulsePeriod) : net::TickTimer::None();
  SetLifetime(_owner.Stat(Enums::StatTypes::ToxicPlague));
  if (engine::Transform* cloud = GetTransform().Find("ToxicCloud")) cloud->GetGameObject().SetActive(true);
}

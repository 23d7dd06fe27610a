/*
 * At the first game start this begins one endless coroutine that, once a second, collects the hits
 * in a rotated box on the Player layer and sends damage to the life controllers found there.
 */
#include "match/modes/FireBounds.h"

#include "heroes/Player.h"
#include "heroes/PlayerLifeController.h"
#include "match/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

void FireBounds::OnEnable() {
  _subscriptions += GameManager::OnGameStarted.Subscribe(this, [this] { GameStarted(); });
}

void FireBounds::GameStarted() {
  // A second start event would run a second loop beside the first and double the damage per
  // second.
  if (_isActive) return;
  _isActive = true;
  StartCoroutine(Burn());
}

engine::Routine FireBounds::Burn() {
  while (true) {
    DamagePlayersInside();
    co_await engine::WaitForSeconds(1.0f);
  }
}

void FireBounds::DamagePlayersInside() {
  const engine::Vector3 scale = GetTransform().GetLocalScale();
  // The overlap query takes half extents: a Size of 4 at scale 1.5 reaches 3 to each side of the
  // centre.
  const engine::Vector3 half{Size.x * scale.x * 0.5f, Size.y * scale.y * 0.5f, Size.z * scale.z * 0.5f};
  _hits.clear();
  physics::Physics::OverlapBox(GetTransform().GetPosition(), half, GetTransform().GetRotation(), _hits,
                               1 << physics::LayerMask::Player);
  for (const physics::Hit& hit : _hits) {
    engine::GameObject* go = hit.GameObject.Get();
    Player* hero = go ? go->GetComponent<Player>() : nullptr;
    auto* life = hero ? hero->GetGameObject().GetComponent<PlayerLifeController>() : nullptr;
    if (!life) continue;
    life->RPC_PlayerDamaged(Damage, nullptr, nullptr);
    OnHeroBurnt.Raise(hero);
  }
}

#include "heroes/PlayerLifeController.h"

#include "platform/engine/Debug.h"

// The damage pipeline, death and healing come with the hero-life work.
void PlayerLifeController::RPC_PlayerDamaged(int damage, net::NetworkObject*, net::NetworkObject*) {
  engine::Debug::Log("PlayerLifeController: hit of {} not applied (hero life not built yet)", damage);
}

void PlayerLifeController::RPC_ChangePlayerLife(int lifeValue, bool) {
  engine::Debug::Log("PlayerLifeController: heal of {} not applied (hero life not built yet)", lifeValue);
}

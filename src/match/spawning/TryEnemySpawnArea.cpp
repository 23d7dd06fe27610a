/*
 * Marks the area active before placing its whole wave at game start.
 */
#include "match/spawning/TryEnemySpawnArea.h"

void TryEnemySpawnArea::GameStarted() {
  IsActive = true;
  SpawnAllEnemies();
}

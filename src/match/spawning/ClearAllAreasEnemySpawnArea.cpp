/*
 * Raises the wave before reporting to the controller, so a wave placed in answer is already the
 * next one.
 */
#include "match/spawning/ClearAllAreasEnemySpawnArea.h"

#include "match/spawning/EnemyController.h"

void ClearAllAreasEnemySpawnArea::GameStarted() {
  IsActive = true;
  SpawnAllEnemies();
}

void ClearAllAreasEnemySpawnArea::AllEnemiesKilledInArea() {
  IncreaseCurrentWave();
  if (EnemyController* controller = EnemyController::Instance()) controller->AreaCleared();
}

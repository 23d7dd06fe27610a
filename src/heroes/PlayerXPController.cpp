#include "heroes/PlayerXPController.h"

// Levels and the curve come with the level-up work; for now a credit only adds up.
void PlayerXPController::PlayerGainedXP(int amount, bool /*fromStar*/) {
  if (amount > 0) _totalXP += amount;
}

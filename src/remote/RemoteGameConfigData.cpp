/*
 * Chooses the transfer minimum and reads micro-task prices by a bounds-checked step.
 */
#include "remote/RemoteGameConfigData.h"

float RemoteGameConfigData::GetMinTransfer(bool isNewUser, bool isPlayerTransferedAtLeastOnce) const {
  return isNewUser && !isPlayerTransferedAtLeastOnce ? MinTransferInitial : MinTransfer;
}

// Tells a missing step from a listed price of 0, which GetMicroTaskPrice returns alike.
bool RemoteGameConfigData::HasMicroTaskPrice(int step) const {
  return step >= 0 && static_cast<size_t>(step) < MicroTaskPrices.size();
}

float RemoteGameConfigData::GetMicroTaskPrice(int step) const {
  return HasMicroTaskPrice(step) ? MicroTaskPrices[static_cast<size_t>(step)] : 0.0f;
}

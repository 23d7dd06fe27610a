#pragma once
// A hero's match XP: every credit (stars, enemy deaths, the tutorial) comes through PlayerGainedXP.
#include "platform/net/NetworkBehaviour.h"

class PlayerXPController : public net::NetworkBehaviour {
 public:
  // Credits `amount` XP; `fromStar` is true for the pickup scan, false for deaths and the tutorial.
  void PlayerGainedXP(int amount, bool fromStar);
  int TotalXP() const { return _totalXP; }

 private:
  int _totalXP = 0;
};

#pragma once
// The hero page's upgrade call. The page takes the press and shows the answer; this makes the one
// keyed "upgradeHero" call (tokens, level and gold move on the service) and hands back its answer.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Task.h"

struct HeroUpgradeAnswer {
  int Status = 0;
  std::string Message;
  int Level = 0;
  int Tokens = 0;
  int64_t Gold = 0;
};

class HeroUpgradeFlow {
 public:
  // False when there is no service client to ask.
  static bool CanAsk();
  // None when the service did not answer.
  static engine::Task<std::optional<HeroUpgradeAnswer>> Upgrade(int heroId);
};

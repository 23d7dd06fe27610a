#pragma once
// The amounts a free-rewards ladder's daily roll may give its single steps: the client rolls them,
// the service takes a stored ladder only when every step lies inside them. Each amount is a
// multiple of Step between Lowest and Highest.
#include "common/Enums.h"

struct LadderRollRange {
  int MinLowest = 0, MinHighest = 0;
  int MaxLowest = 0, MaxHighest = 0;
  int Step = 1;
};

struct RewardLadderRoll {
  static constexpr LadderRollRange Gold{50, 70, 150, 245, 5};
  static constexpr LadderRollRange Diamond{15, 25, 35, 45, 5};
  // A hero-token step: these tokens of an owned hero, or this gold without one.
  static constexpr int HeroTokensMin = 5, HeroTokensMax = 15;
  static constexpr int NoHeroGoldMin = 50, NoHeroGoldMax = 150;
};

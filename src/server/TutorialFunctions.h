#pragma once
// The menu tutorial's one grant: "grantTutorialPiggySpin" {tutorial: "piggy"} gives a player whose
// bank holds no piggy-wheel spin the one spin the piggy-bank tutorial plays, once per player ever.
// A higher count stays as it is (the tutorial never takes spins away). The service keeps the fact
// itself, so a replay of the key, a second run of the tutorial or a forged record pays nothing; the
// spin is spent by the wheel's own keyed bank change. Reply: {"granted": 0 or 1, "PiggyWheel": the
// count after the call}.
namespace cloud {
class FunctionRegistry;
}

class TutorialFunctions {
 public:
  static void Register(cloud::FunctionRegistry& registry);
  static constexpr const char* PiggySpinFunction = "grantTutorialPiggySpin";
  // The key argument and its only value.
  static constexpr const char* TutorialKey = "tutorial";
  static constexpr const char* PiggyTutorial = "piggy";
};

#include "server/ServerMatchRules.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.h"

namespace {

// The defaults: hunt and co-op by their shortest clock (a new player's first match); the bounty
// hunt, survive and the tutorial by the least a match of theirs can last: the local hero's death
// ends a bounty hunt long before its 210 s (the survive match's 30 s keeps a forged one's trophies
// per hour where they were), and a quick player finishes the tutorial in 6 s (one is counted per
// player). The credit still scales with the seconds seen (a bounty's full credit takes its 210 s). Trophies and
// tokens are the largest end-of-match row (hunt), a wave reward of each per 10-s wave (co-op) and
// the survive wave table with room to spare.
ServerMatchRules Defaults(Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::Coop:
      return {90, 90, 10, 1, 1};
    case Enums::GameMode::SurvivorIO:
      return {30, 120, 30, 2, 4};
    case Enums::GameMode::BounterHunter:
      return {30, 210, 30, 2, 4};
    case Enums::GameMode::IntroTutorial:
      return {5, 30, 30, 24, 3};
    default:
      return {90, 90, 180, 24, 3};
  }
}

}  // namespace

std::string ServerMatchRules::ModeName(Enums::GameMode mode) {
  switch (mode) {
    case Enums::GameMode::Hunt:
      return "Hunt";
    case Enums::GameMode::HardcoreHunt:
      return "HardcoreHunt";
    case Enums::GameMode::Coop:
      return "Coop";
    case Enums::GameMode::Try:
      return "Try";
    case Enums::GameMode::AdvancedTry:
      return "AdvancedTry";
    case Enums::GameMode::SurvivorIO:
      return "SurvivorIO";
    case Enums::GameMode::IntroTutorial:
      return "IntroTutorial";
    case Enums::GameMode::BounterHunter:
      return "BounterHunter";
    default:
      return "None";
  }
}

ServerMatchRules ServerMatchRules::For(Enums::GameMode mode) {
  ServerMatchRules r = Defaults(mode);
  const std::string prefix = "cloud.match." + ModeName(mode) + ".";
  r.MinSeconds = std::max(0.0, engine::Settings::GetDouble(prefix + "minSeconds", r.MinSeconds));
  r.CreditFullSeconds = std::max(0.001, engine::Settings::GetDouble(prefix + "creditFullSeconds", r.CreditFullSeconds));
  r.GrantPeriodSeconds =
      std::max(1.0, engine::Settings::GetDouble(prefix + "grantPeriodSeconds", r.GrantPeriodSeconds));
  r.MaxTrophies = std::max(0, engine::Settings::GetInt(prefix + "maxTrophies", r.MaxTrophies));
  r.MaxBattleTokens = std::max(0, engine::Settings::GetInt(prefix + "maxBattleTokens", r.MaxBattleTokens));
  return r;
}

int ServerMatchRules::MaxMatchesPerDay() {
  double shortest = 86400;
  for (int m = 0; m < static_cast<int>(Enums::GameMode::None); ++m)
    shortest = std::min(shortest, For(static_cast<Enums::GameMode>(m)).MinSeconds);
  int fits = shortest > 0 ? static_cast<int>(86400 / shortest) : 86400;
  return std::max(1, engine::Settings::GetInt("cloud.match.maxPerDay", fits));
}

int ServerMatchRules::MaxGrant(int rewardType, double seconds) const {
  int perPeriod = rewardType == static_cast<int>(Enums::RewardType::Trophy)        ? MaxTrophies
                  : rewardType == static_cast<int>(Enums::RewardType::BattleToken) ? MaxBattleTokens
                                                                                   : 0;
  // Every period begun counts, the first one from the start.
  double periods = std::max(1.0, std::ceil(std::max(0.0, seconds) / GrantPeriodSeconds));
  return static_cast<int>(std::min(1e6, perPeriod * periods));
}

/*
 * Gives quest event names as compile-time strings, plus an array that gathers the same constants
 * so a check can loop over them. The array is filled by hand: a key added above it but not listed
 * there compiles, yet a loop over the array never meets it. The text is what quest data has to
 * match, so changing a string also means changing the data that uses it.
 */
#pragma once
// Event keys of quest conditional strings; each holds its own name.
namespace GromvarConstants {

struct QuestsConstants {
  static constexpr const char* GainExp = "GainExp";
  static constexpr const char* Move = "Move";
  static constexpr const char* GainHeroToken = "GainHeroToken";
  static constexpr const char* HeroUpgrade = "HeroUpgrade";
  static constexpr const char* Damage = "Damage";
  static constexpr const char* TotalDamage = "TotalDamage";
  static constexpr const char* GameFinish = "GameFinish";
  static constexpr const char* TakeDamage = "TakeDamage";
  static constexpr const char* Wave = "Wave";
  static constexpr const char* RecoveryHealth = "RecoveryHealth";
  static constexpr const char* BuyHealth = "BuyHealth";
  static constexpr const char* BuyLevelUp = "BuyLevelUp";
  static constexpr const char* SeasonPassClaim = "SeasonPassClaim";
  static constexpr const char* TrophyClaim = "TrophyClaim";

  // All keys, in declaration order (quest data checks).
  static constexpr const char* All[] = {GainExp,     Move,       GainHeroToken,   HeroUpgrade, Damage,
                                        TotalDamage, GameFinish, TakeDamage,      Wave,        RecoveryHealth,
                                        BuyHealth,   BuyLevelUp, SeasonPassClaim, TrophyClaim};
};

}  // namespace GromvarConstants

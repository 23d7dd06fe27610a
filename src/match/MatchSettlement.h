#pragma once
// The end of a match, settled once per match id outside the result panels: what the local hero
// earned (dollars by source, the piggy share, the multiplier, trophies, battle tokens, the place
// rewards, the statistics) and the calls that pay and record it. The result panels only show the
// earnings. A match left without its result (home, a lost connection, play again) is settled when
// it is left. A hunt's due end-of-match chest is shown before the result settles the match.
#include <optional>
#include <string>
#include <vector>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Singleton.h"
#include "progression/RewardManager.h"
#include "remote/PiggyBankRemoteData.h"

class Player;
class PlayerNetworkObject;

// What one match earned, as settled.
struct MatchEarnings {
  std::string MatchId;
  Enums::GameMode Mode = Enums::GameMode::Hunt;
  bool Ended = true;          // false: left before its end (no place rewards)
  bool HasLocalHero = false;  // false: nothing was earned or recorded for a hero
  int Place = -1;             // hunt and the intro tutorial; -1 when not placed
  std::string CompletionType;
  std::string HeroName;
  // Dollars: the local hero's pick-ups and kills, the piggy share (its record's multiplier applied),
  // the match multiplier, and what the wallet is credited: (match + piggy) x multiplier.
  float MatchDollars = 0;
  float PiggyShare = 0;
  int Multiplier = 1;
  float CreditedDollars = 0;
  bool DollarsShown() const { return MatchDollars > 0 || PiggyShare > 0; }
  // Trophies and battle tokens shown and granted (hunt: the place roll; co-op: the incomes already
  // credited; survive and bounty: the mode's earnings).
  int Trophies = 0;
  int BattleTokens = 0;
  RewardManager::EndGameRoll Roll;
  int Score = 0;
  int Level = 0;
  int Wave = 0;
  bool Won = false;
  // The statistics entry's play count before and after, the matches finished before.
  int PlaysBefore = 0;
  int PlaysAfter = 0;
  int SurvivePlaysBefore = 0;
  int FinishedBefore = 0;
  bool ChestDue = false;
  // What the hunt's play-again rule reads: the bank's trophies and the tutorial state at the end.
  float BankTrophies = 0;
  int TutorialState = 0;
};

class MatchSettlement : public engine::Component, public engine::Singleton<MatchSettlement> {
 public:
  // The earning facts the piggy rule reads.
  struct PiggyFacts {
    Enums::GameMode Mode = Enums::GameMode::Hunt;
    int HuntPlace = -1;                  // the local player's place (0 first), -1 when not found
    int CoopWave = 0;                    // the co-op wave
    int ElapsedSeconds = 0;              // the match clock's elapsed seconds
    std::optional<int> BossCurrentLife;  // the bounty boss on the map, none without one
    int BossMaxLife = 0;
  };

  // A match was settled (once per match id), with what it earned.
  static inline engine::Event<const MatchEarnings&> OnMatchSettled;
  // A server call of the settlement: its name ("rewardPlayer", "sessionStats") and match id.
  static inline engine::Event<const std::string&, const std::string&> OnServerCall;

  static MatchSettlement* Ensure();

  // The piggy share before its record's multiplier; none when the rule leaves the last value in place
  // (a bounty match without a boss on the map, a mode without a rule of its kind). No rule or a Step
  // of 0 gives 0.
  static std::optional<float> PiggyShare(const std::optional<PiggyBankModeRewardingData>& rule,
                                         const PiggyFacts& facts);
  // Bounty: Reward for every whole Step per cent of the boss's life taken (integer per cent).
  static float BountyShare(const PiggyBankModeRewardingData& rule, int currentLife, int maxLife);

  static constexpr int CoopWonAboveWave = 20;
  // Survive and bounty: "Defeated" below match level 4, else "Victory".
  static const char* SurviveCompletionType(int level) { return level < 4 ? "Defeated" : "Victory"; }

  // The hunt's end-of-match chest, checked once per match before it is settled: true when it is due
  // (its panel is opened; the result follows when the chest's reward panel closes).
  bool OpenDueChest();
  // The result asks: settles the current match unless it is. The intro tutorial passes its place.
  void SettleForResult();
  void SettleTutorial(int place);
  // The match is being left: settles it now if it started and is not settled yet.
  void SettleLeftMatch();

  // The earnings of a settled match; null while it is not settled.
  const MatchEarnings* EarningsFor(const std::string& matchId) const;
  bool IsSettled(const std::string& matchId) const { return EarningsFor(matchId) != nullptr; }
  static std::string CurrentMatchId();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Kind { Result, Left, Tutorial };
  void Settle(Kind kind, int tutorialPlace);
  void SettleHunt(MatchEarnings& e, Player* hero, PlayerNetworkObject* local);
  void SettleCoop(MatchEarnings& e, Player* hero);
  void SettleSurvive(MatchEarnings& e, Player* hero);
  void SettleTutorialMatch(MatchEarnings& e, Player* hero, int place);
  void Dollars(MatchEarnings& e, Player* hero, const std::string& name, bool withShare);
  float CurrentPiggyShare(Enums::GameMode mode, int huntPlace) const;
  void CreditDollars(const MatchEarnings& e);
  void SendSessionStats(const std::string& matchId);
  void RewardPlayerOnLevelComplete(const std::string& matchId);
  void Finish(MatchEarnings e);

  std::vector<MatchEarnings> _settled;  // the latest few matches, newest last
  std::string _chestCheckedMatchId;
  std::string _chestDueMatchId;
};

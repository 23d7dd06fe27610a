#pragma once
// The one path that grants a reward bundle: it rolls the amounts to show, credits the player (bank
// counters in one batch, dollars and hero tokens apart), reports the grant and shows the reward
// panel when asked. It also owns the end-of-match rewards by finishing rank, the end-of-match chest
// and the reward panel's state. Kept across scenes.
#include <string>
#include <vector>

#include "common/EndGameRewardsData.h"
#include "common/Enums.h"
#include "common/SingleRewardContent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Json.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"

class ChestInfo;
class ChestRewardUI;
class RewardPanel;

class RewardManager : public engine::Component, public engine::Singleton<RewardManager> {
 public:
  enum class RewardSource : int {
    SP = 0,
    QUESTS = 1,
    ENDGAME = 2,
    OTHER = 3,
    REWARDLADDER = 4,
    BESTIARY = 5,
    CHEST = 6,
    IAP = 7,
    TROPHYROAD = 8,
  };
  static const char* SourceName(RewardSource source);

  // The end-of-match rewards of one rank, rolled once: what the result shows, counts and grants.
  struct EndGameRoll {
    bool TierFound = false;
    int Trophies = 0;
    int BattleTokens = 0;
    // The 0-based final rank the roll is for (the service grants the tier of this rank).
    int Rank = -1;
    // Every entry fixed to its rolled amount (minimum = maximum), battle tokens capped by the
    // energy left and paid for with as much energy.
    SingleRewardContent Bundle;
  };

  // Raised when the reward panel closes.
  static inline engine::Event<> OnCloseRewardPanel;
  // Raised once a bundle was credited (after its rolls), with its source and key.
  static inline engine::Event<const SingleRewardContent&, RewardSource, const std::string&> OnRewardGranted;

  // The persistent object, created when there is none.
  static RewardManager* Ensure();

  // Asks the service to grant `reward` under its source and `grantKey` (the match id and source for
  // the end of a match, the chest's number, "season/track" for a season-end payout): the service
  // decides what it pays, once per key. What it credited is re-read, reported and, when
  // `isAnimate`, shown; a refusal changes and shows nothing. The grant runs on; PendingGrant() is it.
  void GainReward(SingleRewardContent reward, bool isAnimate, RewardSource rewardSource,
                  const std::string& grantKey = {});
  // The same with what the source's check needs besides its key (a quest's "list", "period" and
  // "quest"; a bestiary milestone's).
  void GainKeyedReward(SingleRewardContent reward, bool isAnimate, RewardSource rewardSource, std::string grantKey,
                       engine::Json extra);
  const engine::Task<void>& PendingGrant() const { return _grant; }
  // The season-end payout of an ended season (offer 9 accepted): both tracks, each decided and paid
  // once by the service (source SP, key "season/track"), shown when it paid.
  void GainSeasonEnd(int season);
  // The last grant's outcome: granted (and what) or the service's refusal.
  bool LastGrantPaid() const { return _lastGrantPaid; }
  int LastGrantStatus() const { return _lastGrantStatus; }
  // The last grant was the first answer to its key again: paid before, shown and reported nothing new.
  bool LastGrantReplayed() const { return _lastGrantReplayed; }
  // The service's answer to a grant under `grantKey` (the last few are kept): paid, and what it
  // credited. Null while unanswered.
  struct GrantAnswer {
    bool Paid = false;
    int Status = 0;
    std::vector<SingleReward> Credited;
    bool Replayed = false;  // the answer of an earlier call with this key
    // The credited sum of one type.
    float Amount(Enums::RewardType type) const;
  };
  const GrantAnswer* AnswerFor(const std::string& grantKey) const;
  // Raised with the key once any keyed grant was answered, paid or refused.
  static inline engine::Event<const std::string&> OnGrantAnswered;
  // Raised when a grant's key was answered before (source, key): nothing new was paid or is shown.
  static inline engine::Event<RewardSource, const std::string&> OnRewardReplayed;
  // Raised when the service refused a grant (source, key, status).
  static inline engine::Event<RewardSource, const std::string&, int> OnRewardRefused;
  // Shows a bundle; with `isFake` its amounts are rolled first (nothing is credited).
  void AnimateReward(const SingleRewardContent& reward, bool isFake);
  // A bundle a server function has granted already: reported and shown at its maximum amounts,
  // credited nothing.
  void AnimateResponseReward(const SingleRewardContent& reward, RewardSource rewardSource, int trackIndex);
  void SendRewardAnalytics(const SingleRewardContent& reward, RewardSource rewardSource, int seasonPassTrackIndex);

  // The last tier whose StartGameCount is at most the count; null when none is reached.
  static const EndGameRewardsData* SelectTier(int playerTotalMatchCount);
  // One roll of an amount of `type` for the rank (0 without a tier or entry); battle tokens capped
  // by the energy balance.
  float GetGainEndGameRewards(Enums::RewardType type, int playerTotalMatchCount, int rank);
  // Rolls every entry of the rank's bundle once. A rank outside the tier's list is logged and
  // rolls nothing.
  EndGameRoll RollEndGameRewards(int playerTotalMatchCount, int rank);
  // Grants a roll as rolled (source ENDGAME).
  void GainEndGameRewards(const EndGameRoll& roll, bool isAnimate, const std::string& grantKey = {});
  // Rolls and grants in one step.
  void GainEndGameRewards(int playerTotalMatchCount, int rank, bool isAnimate);

  // The end-of-match chest: due every few hunt matches (the query counts a due chest as offered).
  bool EndGameChestAvailable();
  void EndGameChestRewardPanelOpen();
  // The chest panel's claim: the first chest ever is the predefined one, later ones random.
  void ChestOpen(const std::string& grantKey = {});
  // -1: a random end-game box; otherwise the predefined chest at that index (source CHEST).
  void GainGameChestReward(int index, bool isAnimate, const std::string& grantKey = {});
  static int ChestThreshold(int chestsOffered);
  bool IsChestPanelOpen() const;

  // The reward panel: open while a bundle is shown; its next button walks the tiles and closes it.
  bool IsRewardPanelOpen() const;
  const SingleRewardContent& ShownReward() const { return _shownReward; }
  const std::vector<float>& GainRewardValues() const { return _gainRewardValues; }
  const std::vector<int>& NewHeroGainIds() const { return _newHeroGainIds; }
  // The next button of the reward panel (ignored while it is disabled).
  void ClaimReward();
  // Closes the reward panel at once; OnCloseRewardPanel is raised either way.
  void ClosePanel();
  ::RewardPanel* Panel();
  ::ChestRewardUI* ChestPanel();

  // The box contents pop-up that reward rows and shop cards open (made on first use).
  ::ChestInfo* ChestInfo();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateGainRewardValues(const SingleRewardContent& reward);
  // Counts each credited hero the heroes record gained since `ownedBefore` once (after the
  // service's grant and the re-read).
  void NoteNewHeroes(const std::vector<SingleReward>& credited, const std::vector<int>& ownedBefore);
  static std::vector<int> OwnedHeroes();
  engine::Task<void> SeasonEndGrants(int season);
  engine::Task<void> RewardPlayer(SingleRewardContent reward, RewardSource rewardSource, std::string grantKey, int rank,
                                  bool isAnimate, engine::Json extra = engine::Json::object());
  static float EnergyBalance();

  std::vector<float> _gainRewardValues;
  std::vector<int> _newHeroGainIds;
  SingleRewardContent _shownReward;
  bool _openChestWhenShown = false;  // the chest's grant opens the chest once it is shown
  bool _lastGrantPaid = false;
  int _lastGrantStatus = 0;
  bool _lastGrantReplayed = false;
  int _pendingRank = -1;  // the rank GainEndGameRewards hands to the next grant
  void NoteAnswer(const std::string& grantKey, GrantAnswer answer);
  engine::Task<void> _grant;
  std::vector<std::pair<std::string, GrantAnswer>> _answers;  // oldest first
  engine::Ref<::ChestInfo> _chestInfo;
  engine::Ref<::RewardPanel> _panel;
  engine::Ref<::ChestRewardUI> _chestPanel;
  engine::Subscriptions _requests;
};

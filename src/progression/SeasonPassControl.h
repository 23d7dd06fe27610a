#pragma once
// The season-pass panel: the season in force with its countdown, the battle tokens and the last tier
// they satisfy, and both tracks (premium tier i unlocks at the free threshold i). A claim marks its
// row at once, shows "Claiming Reward" until the service answered (whatever the answer) and asks the
// flow (ProgressionRequests::OnSeasonPassClaimRequested); a refusal makes the reply's track's row
// claimable again. With no season in force, or one without a track or an end date, it shows no
// season and claims nothing.
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/engine/Text.h"
#include "progression/PassRewardUIObject.h"
#include "remote/RewardPath.h"

class SeasonPassControl : public engine::Component, public engine::Singleton<SeasonPassControl> {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Date;
    engine::Ref<engine::Text> Points;
    engine::Ref<engine::Text> Tier;
    engine::Ref<engine::GameObject> Claiming;
    engine::Ref<engine::Transform> FreeRows;
    engine::Ref<engine::Transform> PremiumRows;
  };
  struct View {
    bool Shown = false;
    bool SeasonShown = false;
    int Season = 0;
    std::string DateText;
    int Points = 0;
    int Tier = -1;
    std::string TierText;    // the tier + 1
    std::string PointsText;  // points "/" next threshold
    std::vector<PassRewardUIObject::View> Free, Premium;
    bool ClaimingShown = false;  // "Claiming Reward"
    int ClaimNotifCount = 0;
    bool Scrolling = false;  // the tutorial's scroll: Close waits for it
    float ScrollValue = 1;   // the rows' scroll bar (0 at the first tier)
    bool QuestsTabEnabled = true;
    bool operator==(const View&) const = default;
  };
  // What the panel reads.
  struct Input {
    int Season = 0;
    bool SeasonInForce = false;
    RewardPath Free, Premium;
    std::vector<bool> FreeClaimed, PremiumClaimed;
    int Points = 0;
    int64_t SecondsLeft = 0;
  };

  static SeasonPassControl* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The rules, free of objects. Rows tapped and not yet answered show claimed.
  static View Compose(const Input& in, const std::set<int>& pendingFree, const std::set<int>& pendingPremium);
  // The countdown: whole days "d " and hours "h "; "Season END" within its last hour.
  static std::string DateText(int64_t secondsLeft);
  // The threshold `diff` tiers past the current one (the tier rule's neighbours).
  static int RewardValue(const std::vector<int>& roadValues, int tier, int diff);
  // The records and remote tracks as they are now.
  static Input Read();

  void Open();
  void Close();
  void ClaimReward(int index, bool isPremium);
  void RevertLocalChanges(int track, int index);
  // Rereads and redraws.
  void UpdatePanel();
  // The tutorial's start: the rows scroll to the first tier, then OnSeasonPassRewardsDisplayed.
  void TutorialStart();
  // Free row 0's claim button, the tutorial's target; none before the rows are built.
  engine::RectTransform* GetTutorialRewardTransform() const;

  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);
  void ApplyRows(engine::Transform* parent, std::vector<engine::Ref<PassRewardUIObject>>& rows,
                 const std::vector<PassRewardUIObject::View>& views);

  engine::Task<void> TutorialScroll();

  Parts _parts;
  View _view;
  engine::Task<void> _tutorial;
  std::set<int> _pendingFree, _pendingPremium;
  std::vector<engine::Ref<PassRewardUIObject>> _freeRows, _premiumRows;
  engine::Subscriptions _subscriptions;
};

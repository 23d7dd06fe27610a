#pragma once
// The trophy-road panel: one track over the trophy count, the current step (the last threshold the
// trophies reach) and the summary's next value. A claim marks its row at once and asks the flow
// (ProgressionRequests::OnTrophyRoadClaimRequested); the rows follow the road record, so a refused
// claim is claimable again once the service answered.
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

class TrophyPassControl : public engine::Component, public engine::Singleton<TrophyPassControl> {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Trophies;
    engine::Ref<engine::Text> Step;
    engine::Ref<engine::Transform> Rows;
  };
  struct View {
    bool Shown = false;
    int Trophies = 0;
    int Step = -1;
    int ClaimableIndex = -1;   // the first claimable row
    std::string StepText;      // the summary's step number
    std::string TrophiesText;  // trophies "/" the summary's next value
    std::vector<PassRewardUIObject::View> Rows;
    bool Scrolling = false;  // the tutorial's scroll: Close waits for it
    float ScrollValue = 1;   // the rows' scroll bar (0 at the first step)
    bool operator==(const View&) const = default;
  };

  static TrophyPassControl* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  static View Compose(const RewardPath& road, const std::vector<bool>& claimed, int trophies,
                      const std::set<int>& pending);

  void Open();
  void Close();
  void ClaimReward(int index);
  // The summary's one-tap claim: the first claimable row, else the road opens.
  void ClaimRewardMenu();
  void UpdatePanel();
  // The tutorial's start: the rows scroll to the first step, then OnTrophyRoadDisplayed.
  void TutorialStart();
  // Row 0's claim button, the tutorial's target; none before the rows are built.
  engine::RectTransform* GetTutorialRewardTransform() const;

  const View& State() const { return _view; }

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Apply(const View& view);
  engine::Task<void> TutorialScroll();

  Parts _parts;
  View _view;
  engine::Task<void> _tutorial;
  std::set<int> _pending;
  std::vector<engine::Ref<PassRewardUIObject>> _rows;
  engine::Subscriptions _subscriptions;
};

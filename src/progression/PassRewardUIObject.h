#pragma once
// One row of a reward track: a season-pass tier (free or premium) or a trophy-road step. It shows the
// reward (a box's picture and name, or a single reward's amount: its maximum, never a roll), its
// threshold and step number, and one of three looks: locked, claimable, claimed. Its claim button
// raises ProgressionRequests::OnPassRowClaimPressed with the row's EventType; rows of any other
// EventType ignore it.
#include <string>

#include "common/Enums.h"
#include "common/SingleRewardContent.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

class PassRewardUIObject : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Value;
    engine::Ref<engine::Text> Step;
    engine::Ref<engine::GameObject> InfoButton;
    engine::Ref<engine::GameObject> ClaimIcon;
    engine::Ref<engine::GameObject> LockParent;
    engine::Ref<engine::GameObject> ButtonParent;
    engine::Ref<engine::Button> Claim;
  };
  enum class Look { Locked, Claimable, Claimed };
  struct View {
    int Index = -1;
    Enums::PlayerSavedDataType EventType = Enums::PlayerSavedDataType::TrophyReceived;
    Enums::RewardType RewardType = Enums::RewardType::None;  // None for a box
    int RewardID = -1;
    bool Box = false;
    std::string Name;   // a box's name term; a hero's name
    std::string Value;  // "+amount" of a single reward, empty for a box
    int Threshold = 0;
    Look State = Look::Locked;
    bool operator==(const View&) const = default;
  };

  static PassRewardUIObject* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // The row of `bundle` at `index`: claimed wins over locked.
  static View Compose(const SingleRewardContent* bundle, int index, int threshold, Enums::PlayerSavedDataType eventType,
                      bool claimed, bool locked);

  void Apply(const View& view);
  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  bool IsClaimed() const { return _view.State == Look::Claimed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClaimPressed();

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};

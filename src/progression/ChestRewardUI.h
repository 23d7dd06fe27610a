#pragma once
// The end-of-match chest panel: the chest picture and its claim button. The claim is a request
// (RewardRequests::OnChestClaimRequested): RewardManager asks the service for the chest and opens
// it in the reward panel; the panel only shows and closes.
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

struct RewardRequests {
  // The chest panel's claim button was pressed.
  static inline engine::Event<> OnChestClaimRequested;
};

class ChestRewardUI : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> ChestPicture;
    engine::Ref<engine::Button> Claim;
    engine::Ref<engine::Button> Close;
  };
  struct View {
    bool Shown = false;
    bool ChestPictureShown = false;
    bool ClaimEnabled = false;
    bool operator==(const View&) const = default;
  };

  static ChestRewardUI* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // A chest was found due: its picture is shown (the panel itself opens with Open).
  void ShowChestPicture();
  void Open();
  void Close();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClaimPressed();
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};

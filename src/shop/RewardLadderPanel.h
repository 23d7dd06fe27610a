#pragma once
// The free-rewards ladder's panel: five step rows at a time (steps 0 to 4, then 5 to 9 once five
// claims are made), each Completed, ReadyToWatch or Locked, the big reward's row, the progress
// ("3/10") and, once everything is claimed, the completion screen with the hours left. The ladder
// is the shop flow's (ShopFlow::OnLadderChanged); a claim press asks for it
// (ShopRequests::OnLadderClaimRequested) and the panel shows the reply's grant, or plays the fail
// effect and changes nothing when it is refused.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"
#include "shop/ShopFlow.h"

class RewardLadderPanel : public engine::Component, public engine::Singleton<RewardLadderPanel> {
 public:
  static constexpr int TaskCountOnScreen = 5;
  enum class RowState { Completed, ReadyToWatch, Locked };
  enum class Effect { None, Success, Fail };

  struct Row {
    int Step = 0;
    RowState State = RowState::Locked;
    std::string Text;
    bool operator==(const Row&) const = default;
  };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    std::array<engine::Ref<engine::Text>, TaskCountOnScreen> RowTexts;
    std::array<engine::Ref<engine::Button>, TaskCountOnScreen> RowClaims;
    engine::Ref<engine::Text> Mega;
    engine::Ref<engine::Button> MegaClaim;
    engine::Ref<engine::Text> Progress;
    engine::Ref<engine::GameObject> Complete;
    engine::Ref<engine::Text> Time;
    engine::Ref<engine::Text> Grant;
  };
  struct View {
    bool Shown = false;
    std::vector<Row> Rows;  // none once the big reward is due
    std::string Mega;       // the big reward
    bool MegaActs = false;
    bool EndShown = false;  // the big reward's own screen
    std::string Progress;
    bool CompleteShown = false;
    std::string TimeText;
    std::string Grant;
    Effect LastEffect = Effect::None;
    bool operator==(const View&) const = default;
  };

  static RewardLadderPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  static View Compose(const LadderModel& ladder, const std::string& waitText);
  // What a row writes of its bundle: a box's name term, a hero's name, or "min - max".
  static std::string RowText(const SingleRewardContent& bundle);

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }
  // Opening before the ladder is built only logs.
  void Open();
  void Close();

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  void Changed(const LadderModel& ladder);
  void ClaimPressed(int row);
  void Answered(const PurchaseOutcome& outcome);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  LadderModel _ladder;
  bool _waiting = false;
  engine::Subscriptions _subscriptions;
};

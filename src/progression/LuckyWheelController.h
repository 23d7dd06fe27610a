#pragma once
// The lucky wheel: the celebration of the exchange's first-trade claim, opened by the micro tasks
// only once the claim is answered, with the amount the service credited. It grants nothing: the
// wheel turns so that the slice holding that amount stops under the pointer (the last matching slice
// when several do), overshooting by at most 0.45 of a slice before it settles. Without a matching
// slice it shows the result without a spin (logged).
#include <optional>
#include <string>
#include <vector>

#include "common/SingleReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class LuckyWheelController : public engine::Component, public engine::Singleton<LuckyWheelController> {
 public:
  // The wheel laid out for a result: the slice holding it (-1 when none) and the rotation that
  // brings it to the top.
  struct Layout {
    int ResultIndex = -1;
    float RequiredAngle = 0;
    float SliceAngle = 0;
    bool operator==(const Layout&) const = default;
  };
  enum class Stage { Closed, Waiting, Spinning, Result };
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> Amount;
    engine::Ref<engine::Button> Spin, Claim, Exit;
  };
  struct View {
    bool Shown = false;
    Stage At = Stage::Closed;
    std::vector<std::string> SliceLabels;  // "$" + MinAmount
    bool SpinShown = false, ClaimShown = false, ExitShown = false;
    float WheelRotation = 0;
    std::string ResultAmount;  // the result's MinAmount as a plain number
    bool operator==(const View&) const = default;
  };

  // The scene's slices: USD amounts.
  static std::vector<SingleReward> DefaultRewards();
  // Where the result stands: slice i is centred at a * i + a / 2; the last slice holding `amount` of
  // `type` wins.
  static Layout Prepare(const std::vector<SingleReward>& rewards, Enums::RewardType type, float amount);
  // The overshoot of a draw r in [0, 1]: within +/- 0.45 of a slice.
  static float Overshoot(float sliceAngle, float r);

  static LuckyWheelController* Create(engine::Transform* parent);
  const View& State() const { return _view; }
  const Layout& CurrentLayout() const { return _layout; }

  // Opens the wheel for the amount of dollars the service credited.
  void ActivatePanel(float creditedDollars);
  void SpinWheel();
  void ClaimButtonPressed();

 protected:
  void Awake() override { ClaimInstance(this); }
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }
  void OnDestroy() override { ReleaseInstance(this); }

 private:
  engine::Routine SpinRoutine(float overshoot);
  void Apply(const View& view);

  Parts _parts;
  View _view;
  Layout _layout;
  engine::Subscriptions _subscriptions;
  std::vector<SingleReward> _rewards = DefaultRewards();
  float _requiredAmount = 0;
  bool _isPanelActive = false;
  bool _isSpinning = false;
};

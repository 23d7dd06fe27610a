/*
 * Runs the reward wheel as a chain of stages: ActivatePanel shuffles the slices, finds the one to
 * land on and waits; SpinWheel starts SpinRoutine, which ends in the result; ClaimButtonPressed
 * closes the panel. The result is fixed before the wheel turns, so the random draw only changes
 * how far it overshoots. A stage change copies _view or starts a new View, edits it and passes it
 * to Apply, which draws it and stores it as the current _view.
 */
#include "progression/LuckyWheelController.h"

#include <cmath>

#include "common/Utilities.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Numbers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Text.h"
#include "records/CloudSaveController.h"

std::vector<SingleReward> LuckyWheelController::DefaultRewards() {
  std::vector<SingleReward> rewards;
  for (float amount : {0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f}) {
    SingleReward r;
    r.RewardType = Enums::RewardType::USD;
    r.MinAmount = r.MaxAmount = amount;
    rewards.push_back(r);
  }
  return rewards;
}

// With eight slices each spans 45 degrees, so index 2 is centred at 2 * 45 + 22.5 = 112.5 and
// needs a turn of -(112.5 - 90) = -22.5 to stand at 90 degrees. An empty list returns the default
// Layout, whose index is -1.
LuckyWheelController::Layout LuckyWheelController::Prepare(const std::vector<SingleReward>& rewards,
                                                           Enums::RewardType type, float amount) {
  Layout layout;
  if (rewards.empty()) return layout;
  const float a = 360.0f / static_cast<float>(rewards.size());
  layout.SliceAngle = a;
  for (size_t i = 0; i < rewards.size(); ++i) {
    // Amounts are floats, so they are compared with a small tolerance. The loop does not stop at a
    // match, which is how a later one replaces an earlier one.
    if (rewards[i].RewardType != type || std::abs(rewards[i].MinAmount - amount) > 1e-4f) continue;
    // The slice's direction from the centre, in 0 .. 360.
    float theta = std::fmod(a * static_cast<float>(i) + a / 2, 360.0f);
    if (theta < 0) theta += 360;
    layout.ResultIndex = static_cast<int>(i);
    layout.RequiredAngle = -(theta - 90);
  }
  return layout;
}

// For a 45 degree slice the range is 40.5 wide: r = 0 gives -20.25, 0.5 gives 0 and 1 gives 20.25,
// short of the slice's edge at 22.5.
float LuckyWheelController::Overshoot(float sliceAngle, float r) {
  const float error = 0.9f * sliceAngle;
  return -error / 2 + std::clamp(r, 0.0f, 1.0f) * error;
}

LuckyWheelController* LuckyWheelController::Create(engine::Transform* parent) {
  using engine::GameObject;
  GameObject* root = GameObject::Create("LuckyWheel", parent);
  // OnEnable subscribes only to the buttons it finds in _parts, so the root is switched on after
  // they are set.
  root->SetActive(false);
  auto* wheel = root->AddComponent<LuckyWheelController>();
  GameObject* content = GameObject::Create("Content", &root->GetTransform());
  wheel->_parts.Content = content;
  wheel->_parts.Amount = GameObject::Create("ResultAmount", &content->GetTransform())->AddComponent<engine::Text>();
  wheel->_parts.Spin = GameObject::Create("Spin", &content->GetTransform())->AddComponent<engine::Button>();
  wheel->_parts.Claim = GameObject::Create("Claim", &content->GetTransform())->AddComponent<engine::Button>();
  wheel->_parts.Exit = GameObject::Create("Exit", &content->GetTransform())->AddComponent<engine::Button>();
  wheel->Apply(View{});
  root->SetActive(true);
  return wheel;
}

void LuckyWheelController::OnEnable() {
  if (_parts.Spin) _subscriptions += _parts.Spin->OnClick.Subscribe(this, [this] { SpinWheel(); });
  if (_parts.Claim) _subscriptions += _parts.Claim->OnClick.Subscribe(this, [this] { ClaimButtonPressed(); });
  // The claim's re-read of the dollars brings the exit button back.
  _subscriptions += CloudSaveController::OnUSDDataUpdated.Subscribe(this, [this] {
    if (!_isPanelActive) return;
    View v = _view;
    v.ExitShown = true;
    Apply(v);
  });
}

void LuckyWheelController::ActivatePanel(float creditedDollars) {
  _isPanelActive = true;
  _isSpinning = false;
  _requiredAmount = creditedDollars;
  // Shuffled before Prepare, because the result index and the slice labels both refer to this
  // order.
  Utilities::ShuffleListPieces(_rewards);
  _layout = Prepare(_rewards, Enums::RewardType::USD, _requiredAmount);
  View v;
  v.Shown = true;
  for (const SingleReward& r : _rewards) v.SliceLabels.push_back("$" + engine::ShortestText(r.MinAmount));
  v.ResultAmount = engine::ShortestText(_requiredAmount);
  if (_layout.ResultIndex < 0) {
    // Nothing to land on: the amount is shown at once, and the wheel never turns.
    engine::Debug::LogWarning("The lucky wheel has no slice of {0} USD; the result is shown without a spin",
                              engine::ShortestText(_requiredAmount));
    v.At = Stage::Result;
    v.ClaimShown = true;
    Apply(v);
    return;
  }
  v.At = Stage::Waiting;
  v.SpinShown = true;
  v.ExitShown = true;
  Apply(v);
}

void LuckyWheelController::SpinWheel() {
  // Only an open panel in the waiting stage can spin, so a second press does nothing.
  if (!_isPanelActive || _isSpinning || _view.At != Stage::Waiting) return;
  _isSpinning = true;
  View v = _view;
  v.At = Stage::Spinning;
  v.SpinShown = false;
  v.ExitShown = false;
  Apply(v);
  StartCoroutine(SpinRoutine(Overshoot(_layout.SliceAngle, engine::Random::Value())));
}

engine::Routine LuckyWheelController::SpinRoutine(float overshoot) {
  View v = _view;
  // 1800 is five whole turns and does not change where the wheel stops. From rotation 0, with a
  // required angle of -22.5 and an overshoot of 20.25, it goes to 1797.75 and then back to 1777.5,
  // which is 1800 - 22.5.
  v.WheelRotation += overshoot + _layout.RequiredAngle + 1800;
  Apply(v);
  co_await engine::WaitForSeconds(4.0f + 0.5f);
  // _view is read again after each wait: a dollar update may have shown the exit button meanwhile,
  // and an old copy would hide it.
  v = _view;
  v.WheelRotation -= overshoot;
  Apply(v);
  co_await engine::WaitForSeconds(0.5f);
  _isSpinning = false;
  v = _view;
  v.At = Stage::Result;
  v.ClaimShown = true;
  Apply(v);
}

void LuckyWheelController::ClaimButtonPressed() {
  if (_view.At != Stage::Result) return;
  // Cleared so that a later dollar update does not show the exit button on the closed panel.
  _isPanelActive = false;
  Apply(View{});
}

void LuckyWheelController::Apply(const View& view) {
  // The amount stays blank until the result stage, so it is not given away while the wheel turns.
  if (_parts.Amount) _parts.Amount->SetText(view.At == Stage::Result ? view.ResultAmount : std::string());
  if (_parts.Spin) _parts.Spin->GetGameObject().SetActive(view.SpinShown);
  if (_parts.Claim) _parts.Claim->GetGameObject().SetActive(view.ClaimShown);
  if (_parts.Exit) _parts.Exit->GetGameObject().SetActive(view.ExitShown);
  if (_parts.Content) _parts.Content->SetActive(view.Shown);
  _view = view;
}

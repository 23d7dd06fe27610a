// The boss status panel's View across a match's timeline: the countdown, the boss on the map, its
// death and the local hero's reward.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "match_ui/UIBossStatusPanel.h"
#include "platform/engine/GameObject.h"
#include "tests/support/PanelFixture.h"

// GoogleTest finds this printer by argument-dependent lookup when two Views differ, so it stands
// in the global namespace beside the panel and not in the unnamed one below.
void PrintTo(const UIBossStatusPanel::View& v, std::ostream* os) {
  *os << "{countdown " << v.CountdownShown << " \"" << v.CountdownText << "\", indicator " << v.IndicatorShown
      << ", life " << v.LifeBarWidth << ", winner " << v.WinnerShown << " \"" << v.WinnerName << "\" \""
      << v.WinnerRewardText << "\", reward " << v.RewardShown << " \"" << v.RewardText << "\" \"" << v.MultiplyText
      << "\" \"" << v.RewardName << "\"}";
}

namespace {

using View = UIBossStatusPanel::View;
using Row = testsupport::TimelineRow<View>;

// Without a localisation manager the texts show their keys.
const std::string kIncoming = "BOSS_STATUS_INCOMING";

class UIBossStatusPanelTest : public testsupport::PanelTest {};

TEST_F(UIBossStatusPanelTest, CountdownBossDeathAndRewardAsTheViewShowsThem) {
  engine::GameObject* hud = engine::GameObject::Create("HUD");
  UIBossStatusPanel* boss = UIBossStatusPanel::Create(hud->GetTransform());
  ASSERT_EQ(UIBossStatusPanel::Instance(), boss);
  engine::GameObject* target = engine::GameObject::Create("Boss");

  // Later expected views are copies of earlier ones, so the life bar width of 200 set here carries
  // through to the last row.
  View quiet;
  quiet.LifeBarWidth = 200;
  View counting = quiet;
  counting.CountdownShown = true;
  // The text is the key with the number joined on: count(2) expects "BOSS_STATUS_INCOMING2".
  auto count = [&](int n) {
    View v = counting;
    v.CountdownText = kIncoming + std::to_string(n);
    return v;
  };
  // Hiding the countdown leaves its text in place, so this view and those copied from it still
  // hold "BOSS_STATUS_INCOMING0".
  View counted = count(0);
  counted.CountdownShown = false;
  View onMap = counted;
  onMap.IndicatorShown = true;
  View reward = counted;
  reward.RewardShown = true;
  reward.RewardText = "$0.5000";
  reward.MultiplyText = "x1";
  reward.RewardName = "BOSS_STATUS_YOU";
  // The total arrives later than the reward itself and stays after the reward is hidden, so the
  // last view carries it too.
  View rewardTotal = reward;
  rewardTotal.WinnerRewardText = "$ 0.5";
  View after = rewardTotal;
  after.RewardShown = false;

  // The number in a row is its time on the timeline. The countdown starts at 0.1, so the checks at
  // 2.15 and 3.15 fall 0.05 s past its second and third full second.
  testsupport::PlayTimeline<View>(
      [boss]() -> const View& { return boss->State(); },
      {
          {"quiet at first", 0.05, nullptr, quiet},
          {"a countdown of 2 starts", 0.1, [boss] { boss->DisplayIncomingBossInfo(2); }, count(2)},
          {"its first number holds a second", 1.15, nullptr, count(2)},
          {"then counts down", 2.15, nullptr, count(1)},
          {"the final 0 is set and hidden at once", 3.15, nullptr, counted},
          {"and stays hidden", 4.15, nullptr, counted},
          {"the boss appears", 4.2, [boss, target] { boss->MiniBossSpawned(&target->GetTransform()); }, onMap},
          {"and dies", 4.3, [boss] { boss->MiniBossDead(); }, counted},
          {"the local hero's reward", 4.4, [boss] { boss->DisplayReward(nullptr, 0.5f); }, reward},
          {"the total after half a second", 5.0, nullptr, rewardTotal},
          {"gone three seconds after it opened", 7.5, nullptr, after},
      });
}

}  // namespace

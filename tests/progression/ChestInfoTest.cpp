/*
 * Drives the chest information popup and the reward lookups beside it. Content goes in through
 * Initialize together with a screen position, and the result is read back as the State view and,
 * in places, from the objects that show it. A bundle carries its own entries, while a random box
 * takes its lines from the remote configuration, which must therefore be filled before Initialize.
 * The tests step the engine by hand, so animation and touch checks depend on the steps taken
 * before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "progression/ChestInfo.h"
#include "progression/RewardPathManager.h"
#include "services/RemoteConfigDataManager.h"
#include "services/TextLocalizationManager.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;
using CT = Enums::RewardContentType;

class ChestInfoTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::GameObject* objects = engine::GameObject::Create("Services");
    objects->AddComponent<TextLocalizationManager>();
    _remote = objects->AddComponent<RemoteConfigDataManager>();
    Paths = RewardPathManager::Ensure();
    // A deliberately short table: reward types missing here, such as PiggyWheel, let the lookup
    // test see what an absent entry returns.
    Paths->SetRewards({{"RWD_GOLD", "reward_gold", RT::Gold, 0},
                       {"RWD_GEMS", "reward_diamond", RT::Diamond, 0},
                       {"RWD_USD", "reward_usd", RT::USD, 0}});
    Info = ChestInfo::Create(engine::GameObject::Create("Menu")->GetTransform());
  }
  std::vector<std::string> Values() {
    std::vector<std::string> out;
    for (const ChestInfoObject::View& line : Info->State().Lines) out.push_back(line.Value);
    return out;
  }

  RemoteConfigDataManager* _remote = nullptr;
  RewardPathManager* Paths = nullptr;
  ChestInfo* Info = nullptr;
};

TEST_F(ChestInfoTest, ABundleListsItsEntriesWithTheirRanges) {
  // Equal ends collapse to one number (100 to 100 reads "100"), and different ends read "50-150".
  // The token entry names hero 4, yet the popup still shows the random hero picture.
  SingleRewardContent bundle{
      {{RT::Gold, 100, 100, 0}, {RT::Gold, 50, 150, 0}, {RT::CharacterToken, 2, 2, 4}}, "BOX_SMALL", CT::Box};
  Info->Initialize(bundle, {500, 900, 0});
  using Line = ChestInfoObject::View;
  // A hero token shows the badge and the random hero picture.
  const ChestInfo::View shown{
      true,
      true,
      "Small Box",
      {Line{"reward_gold", false, "100"}, Line{"reward_gold", false, "50-150"}, Line{"reward_random_hero", true, "2"}}};
  EXPECT_EQ(Info->State(), shown);
  // The View is what the line objects show.
  const engine::Transform* lines = Info->AnimatedTransform()->Find("Chests");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->ChildCount(), 3);
  const engine::GameObject& third = lines->GetChild(2)->GetGameObject();
  EXPECT_EQ(third.GetTransform().Find("RewardValue")->GetGameObject().GetComponent<engine::Text>()->GetText(), "2");
  EXPECT_TRUE(third.GetTransform().Find("CharacterTokenImage")->GetGameObject().ActiveSelf());
  // A smaller bundle afterwards hides the lines it does not use.
  Info->Initialize(SingleRewardContent{{{RT::Diamond, 5, 5, 0}}, "", CT::Single}, {500, 900, 0});
  EXPECT_EQ(Values(), (std::vector<std::string>{"5"}));
  EXPECT_TRUE(lines->GetChild(0)->GetGameObject().ActiveSelf());
  // Unused line objects are hidden, not removed, so the child from the three-line bundle can still
  // be fetched here.
  EXPECT_FALSE(lines->GetChild(1)->GetGameObject().ActiveSelf());
}

TEST_F(ChestInfoTest, ARandomBoxListsTheLinesOfItsTableAndNewHeroLinesSaySo) {
  RandomlyChestData mega;
  mega.RewardContentType = CT::MegaBox;
  // The last field marks a new hero line. Such a line shows the phrase in place of its 5 to 10
  // range and carries no badge; the unmarked token line keeps both.
  mega.RandomlyRewardData = {
      {RT::Gold, 200, 400, false}, {RT::CharacterToken, 5, 10, true}, {RT::CharacterToken, 3, 6, false}};
  // Replaces the whole list, so MegaBox is the one kind with a table and BigBox below finds none.
  _remote->RandomlyChestRemoteData.RandomlyRewardData = {mega};
  Info->Initialize(SingleRewardContent{{}, "BOX_MEGA", CT::MegaBox}, {500, 900, 0});
  EXPECT_EQ(Values(), (std::vector<std::string>{"200-400", "New hero!", "3-6"}));
  EXPECT_FALSE(Info->State().Lines[1].TokenBadge);
  EXPECT_TRUE(Info->State().Lines[2].TokenBadge);
  // A box kind without a table lists nothing.
  Info->Initialize(SingleRewardContent{{}, "BOX_BIG", CT::BigBox}, {500, 900, 0});
  EXPECT_TRUE(Info->State().Lines.empty());
}

TEST_F(ChestInfoTest, ItOpensWithItsPopInStaysOnScreenAndClosesOnATouch) {
  const float width = static_cast<float>(engine::Screen::Width());
  // The pointer is 10 from the right edge, so a centred body would reach 200 past it. Moving back
  // 200 and then 30 puts the centre at width - 240 and the right edge at width - 30.
  Info->Initialize(SingleRewardContent{{{RT::Gold, 1, 1, 0}}, "", CT::Single}, {width - 10, 900, 0});
  EXPECT_TRUE(Info->State().Shown);
  engine::Engine::Step(0.05f);
  engine::Engine::Step(0.05f);
  // Body 420 wide: half of it past the right edge, pulled in by the overflow and 30 more.
  EXPECT_FLOAT_EQ(Info->PanelTransform()->GetPosition().x, width - 10 - (width - 10 + 210 - width) - 30);
  // One more second of steps lets the pop-in settle at full scale.
  for (int i = 0; i < 20; ++i) engine::Engine::Step(0.05f);
  EXPECT_NEAR(Info->AnimatedTransform()->GetLocalScale().x, 1.0f, 1e-3);
  engine::Input::PointerDown(0, {10, 10});
  // The touch is held for 0.3 seconds before release, and the state is read one step after that.
  for (int i = 0; i < 6; ++i) engine::Engine::Step(0.05f);
  engine::Input::PointerUp(0, {10, 10});
  engine::Engine::Step(0.05f);
  EXPECT_FALSE(Info->State().Active);
  EXPECT_FALSE(Info->State().Shown);
  EXPECT_EQ(Info->AnimatedTransform()->GetLocalScale().x, 0.0f);
}

TEST_F(ChestInfoTest, LookupsFallBackAsTheMenuExpects) {
  EXPECT_EQ(Paths->GetBoxImage(CT::Single), Paths->GetBoxImage(CT::Box));
  EXPECT_NE(Paths->GetBoxImage(CT::MegaBox), Paths->GetBoxImage(CT::Single));
  EXPECT_EQ(Paths->GetConvertCostRewardData(Enums::CostType::IAP), nullptr);
  // Fatal on null, because the next line dereferences the result.
  ASSERT_NE(Paths->GetConvertCostRewardData(Enums::CostType::USD), nullptr);
  EXPECT_EQ(Paths->GetConvertCostRewardData(Enums::CostType::USD)->Name, "RWD_USD");
  EXPECT_EQ(Paths->GetRewardData(RT::PiggyWheel), nullptr);
  EXPECT_EQ(Paths->GetSingleImage(RT::Diamond), "reward_gold");
  EXPECT_EQ(RewardPathManager::GetConvertedReward(7), RT::USD);
  // Both 8 and -1 end at BattleToken, so a number without a match, even a negative one, still
  // yields a reward type.
  EXPECT_EQ(RewardPathManager::GetConvertedReward(8), RT::BattleToken);
  EXPECT_EQ(RewardPathManager::GetConvertedReward(-1), RT::BattleToken);
  // A second manager destroys itself.
  engine::GameObject::Create("Again")->AddComponent<RewardPathManager>();
  engine::Engine::Step();
  EXPECT_EQ(RewardPathManager::Instance(), Paths);
}

}  // namespace

#include "../heroes/HeroFixture.h"
#include "match/ScriptedHeroInput.h"
#include "match_ui/UISkillStatObject.h"
#include "match_ui/UISkillStatPanelControl.h"

namespace matchtest {
namespace {

class ScriptedHeroMatchTest : public HeroFixture {};

TEST_F(ScriptedHeroMatchTest, TheScriptedHeroWalksLevelsUpThroughThePopupAndDies) {
  HoldBackSpawnAreas();  // the test places its own enemy
  StartWith(Enums::GameMode::Hunt, 3);
  Player* local = Local();
  ScriptedHeroInput* driver = ScriptedHeroInput::CreateDefault();
  const engine::Vector3 spawn = local->PlayerTransform().GetPosition();
  RunFor(3);
  EXPECT_EQ(driver->CurrentGoal(), ScriptedHeroInput::Goal::Loop) << "no enemy yet: the loop around the spawn";
  EXPECT_GT(driver->WalkedDistance(), StatOf(local, Enums::StatTypes::MoveSpeed));
  EXPECT_LT(engine::Vector3::Distance(local->PlayerTransform().GetPosition(), spawn),
            ScriptedHeroInput::LoopRadius + 1.5f);

  // An enemy within 15 units: the thumb walks toward it, then lets go once it is in range.
  CountingAttack* attack = GiveCountingAttack(local);
  const engine::Vector3 here = local->PlayerTransform().GetPosition();
  const engine::Vector3 inward = engine::Vector3{-here.x, 0, -here.z}.Normalized();  // toward the map's middle
  PlaceEnemy(here + inward * 6);
  RunFor(0.1);
  EXPECT_EQ(driver->CurrentGoal(), ScriptedHeroInput::Goal::Enemy);
  ASSERT_TRUE(RunUntil([&] { return driver->CurrentGoal() == ScriptedHeroInput::Goal::Attack; }, 5));
  RunFor(2);
  EXPECT_EQ(local->StateMachine()->CurrentStateName(), "AttackState");
  EXPECT_GT(attack->Calls, 0);

  // XP through the crediting entry; the offer opens in the popup and a card is tapped once it takes taps.
  PlayerXPController* xp = local->PlayerXPController();
  xp->PlayerGainedXP(10, false);
  EXPECT_EQ(xp->GetPlayerLevel(), 1);
  EXPECT_NEAR(StatOf(local, Enums::StatTypes::Health), 133.1f * 1.1f, 0.01f);
  UISkillStatPanelControl* panel = UISkillStatPanelControl::Instance();
  ASSERT_TRUE(RunUntil([&] { return panel->Card(0)->SelectButton->IsInteractable(); }, 1));
  EXPECT_TRUE(panel->Card(0)->SelectButton->Click());
  RunFor(0.1);
  EXPECT_EQ(local->SkillStatController()->AcuiredStats().size(), 1u);
  EXPECT_FALSE(panel->IsOpen());

  local->RPC_PlayerDead();
  RunFor(1);
  EXPECT_EQ(local->StateMachine()->CurrentStateName(), "dead");
  EXPECT_EQ(driver->CurrentGoal(), ScriptedHeroInput::Goal::None) << "a dead hero's thumb lets go";
}

}  // namespace
}  // namespace matchtest

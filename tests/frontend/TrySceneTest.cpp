// The try-out match's controls against a real try-out match: 19 level-ups and the button hidden on
// the 20th press, a reset back to level 0, the enemy-attack switch the try-out enemies read, and
// home back to the menu with the switch off again.
#include "../match/MatchFixture.h"
#include "ai/enemy/IEnemyMatchRules.h"
#include "common/TrySceneSwitch.h"
#include "frontend/GromButton.h"
#include "frontend/TrySceneUIManager.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"

namespace matchtest {
namespace {

class TrySceneTest : public MatchFixture {
 protected:
  // Null until the app exists, which lets the wait conditions below poll it from the first frame.
  Player* Hero() const { return App() ? App()->GetPlayer(net::PlayerRef::None()) : nullptr; }
  // Waits up to 60 seconds for the controls, the hero and the enemy rules together. A method that
  // returns a value cannot use ASSERT, so a timeout is recorded as a failure and the result may
  // still be null; callers have to check it before use.
  TrySceneUIManager* StartTry() {
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Try);
    EXPECT_TRUE(RunUntil(
        [this] { return TrySceneUIManager::Instance() && Hero() && IEnemyMatchRules::Current() != nullptr; }, 60));
    return TrySceneUIManager::Instance();
  }
};

TEST_F(TrySceneTest, TwentyPressesGiveNineteenLevelUpsAndResetStartsOver) {
  TrySceneUIManager* controls = StartTry();
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(Hero(), nullptr);
  PlayerXPController* xp = Hero()->PlayerXPController();
  // The level-ups are measured against this starting level, while the reset further down is
  // checked against an absolute 0.
  const int start = xp->GetPlayerLevel();
  GromButton* levelUp = controls->GetParts().LevelUp;
  for (int press = 1; press <= 20; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(levelUp->GetGameObject().ActiveSelf());
    levelUp->Click();
    RunFor(0.05);
    // Press 19 brings the count to 19 with the button still shown. Press 20 leaves the count at 19
    // and hides the button, so the limit and the hiding are one press apart.
    EXPECT_EQ(controls->GetView().LevelCount, std::min(press, TrySceneUIManager::MaxLevelUps));
    EXPECT_EQ(controls->GetView().LevelUpShown, press < 20);
  }
  EXPECT_EQ(xp->GetPlayerLevel(), start + TrySceneUIManager::MaxLevelUps);
  EXPECT_FALSE(levelUp->GetGameObject().ActiveSelf());
  int statEvents = 0;
  // Subscribed after the twenty presses, so that stat events raised by the level-ups are not
  // counted as the reset's. The comparison adds 1 for a BasicStats event and 0 for another type.
  engine::Subscription sub = Hero()->SkillStatController()->OnStatChanged.Subscribe(
      [&](Enums::StatTypes type) { statEvents += type == Enums::StatTypes::BasicStats; });
  controls->GetParts().Reset->Click();
  // No frame runs between the click and these checks, so the reset has to finish inside the click.
  EXPECT_EQ(controls->GetView(), (TrySceneUIManager::View{0, true, true}));
  EXPECT_EQ(xp->GetPlayerLevel(), 0);
  EXPECT_GE(statEvents, 1);
  EXPECT_TRUE(levelUp->GetGameObject().ActiveSelf());
  // One more press has to work from the cleared state and give level 1, not continue from the
  // level before the reset.
  levelUp->Click();
  RunFor(0.05);
  EXPECT_EQ(xp->GetPlayerLevel(), 1);
}

TEST_F(TrySceneTest, TheEnemyAttackSwitchIsWhatTheEnemiesReadAndHomeLeavesItOff) {
  TrySceneUIManager* controls = StartTry();
  ASSERT_NE(controls, nullptr);
  IEnemyMatchRules* rules = IEnemyMatchRules::Current();
  ASSERT_NE(rules, nullptr);
  // The flag is inverted: true means the enemies do not attack, and the image is shown exactly
  // while it is true.
  EXPECT_TRUE(rules->IsEnemyAttackDisabled());  // off at the start
  engine::GameObject* image = controls->GetParts().EnemyAttackDisabledImage;
  EXPECT_TRUE(image->ActiveSelf());
  controls->GetParts().EnemyAttack->Click();
  EXPECT_FALSE(rules->IsEnemyAttackDisabled());
  EXPECT_FALSE(image->ActiveSelf());
  controls->GetParts().EnemyAttack->Click();
  EXPECT_TRUE(rules->IsEnemyAttackDisabled());
  // Home is pressed while the flag is true, so the false read at the end shows that leaving the
  // match cleared it. Without the second click above, that last check would pass even if nothing
  // were cleared.
  controls->GetParts().Home->Click();
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().Name == "MainMenu"; }, 20));
  // Leaves a moment after the scene's name has changed before the controls' instance is read.
  RunFor(0.1);
  EXPECT_EQ(TrySceneUIManager::Instance(), nullptr);
  EXPECT_FALSE(TrySceneSwitch::IsEnemyAttackDisabled());
}

TEST_F(TrySceneTest, OtherModesHaveNoTryOutControls) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Coop);
  // Waits for the same hero and rules as StartTry, so that the missing controls are not just a
  // match still loading.
  ASSERT_TRUE(RunUntil([this] { return Hero() != nullptr && IEnemyMatchRules::Current() != nullptr; }, 60));
  EXPECT_EQ(TrySceneUIManager::Instance(), nullptr);
  EXPECT_FALSE(IEnemyMatchRules::Current()->IsEnemyAttackDisabled());
}

}  // namespace
}  // namespace matchtest

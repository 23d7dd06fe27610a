/*
 * Checks how heroes earn experience, dollars and coins, and how star pickups deliver that
 * experience. The curve test calls static functions and needs no match; the others start a Hunt
 * match and credit a hero either directly through its XP controller or by spawning a star near it.
 * Totals persist on the controller within a test, so tests that credit a hero repeatedly compare
 * differences. A star goes from being found, to taken, to flying, to back in the pool, and the
 * last two tests follow that path.
 */
#include "HeroFixture.h"
#include "heroes/XPStar.h"

namespace matchtest {
namespace {

using Mode = Enums::GameMode;

TEST(PlayerXPCurveTest, RequirementsAndMaximumLevelsFollowTheMode) {
  // In the Hunt and Coop rows the requirement is 20 times the level, with 10 at level 0. The first
  // SurvivorIO rows follow 30 + 20 per level, so level 17 needs 370; level 18 then jumps to 510,
  // where that line would give 390. Rows on both sides of such a step pin down where it lies.
  struct Row {
    Mode M;
    int Level;
    int Required;
  } rows[] = {{Mode::Hunt, 0, 10},
              {Mode::Hunt, 1, 20},
              {Mode::Hunt, 19, 380},
              {Mode::Coop, 5, 100},
              {Mode::SurvivorIO, 0, 30},
              {Mode::SurvivorIO, 1, 50},
              {Mode::SurvivorIO, 17, 370},
              {Mode::SurvivorIO, 18, 510},
              {Mode::BounterHunter, 32, 790},
              {Mode::SurvivorIO, 33, 810},
              {Mode::SurvivorIO, 34, 840},
              {Mode::SurvivorIO, 40, 990},
              {Mode::BounterHunter, 49, 1170}};
  for (const Row& r : rows) {
    SCOPED_TRACE(engine::EnumToString(r.M) + " level " + std::to_string(r.Level));
    EXPECT_EQ(PlayerXPController::GetRequiredXpForNextLevel(r.Level, r.M), r.Required);
  }
  // Mode::None is listed as well, so a missing mode falls under the limit of 20.
  for (Mode m :
       {Mode::Hunt, Mode::HardcoreHunt, Mode::Coop, Mode::Try, Mode::AdvancedTry, Mode::IntroTutorial, Mode::None})
    EXPECT_EQ(PlayerXPController::MaxLevelForMode(m), 20) << engine::EnumToString(m);
  EXPECT_EQ(PlayerXPController::MaxLevelForMode(Mode::SurvivorIO), 50);
  EXPECT_EQ(PlayerXPController::MaxLevelForMode(Mode::BounterHunter), 50);
}

class PlayerXPControllerTest : public HeroFixture {};

TEST_F(PlayerXPControllerTest, OneLevelPerCreditAndTheRestIsDropped) {
  StartWith(Mode::Hunt);
  PlayerXPController* xp = Bot()->PlayerXPController();
  // Level 0 needs 10, so 15 are left over. They are not carried into level 1, whose bar starts at
  // 0, but the running total keeps the full 25.
  xp->PlayerGainedXP(25, false);
  EXPECT_EQ(xp->GetPlayerLevel(), 1);
  EXPECT_EQ(xp->GetPlayerXPOnCurrentLevel(), 0);
  EXPECT_EQ(xp->GetPlayerGainTotalXP(), 25);
  EXPECT_EQ(xp->GetPlayerReqXP(), 20);
}

TEST_F(PlayerXPControllerTest, TheXpStatAddsItsTruncatedShare) {
  StartWith(Mode::Hunt);
  Player* bot = Bot();
  for (float bonus : {0.0f, 0.25f}) {
    SCOPED_TRACE(bonus);
    PlayerXPController* xp = bot->PlayerXPController();
    bot->SkillStatController()->RPC_SetCalculatedStat(Enums::StatTypes::XP, bonus);
    // The bot keeps its total between the two rows, so the gain is measured as a difference. With
    // a bonus of 0.25 the share is 1.25, cut to 1, and the credit is worth 6.
    const int before = xp->GetPlayerGainTotalXP();
    xp->PlayerGainedXP(5, true);
    EXPECT_EQ(xp->GetPlayerGainTotalXP() - before, 5 + static_cast<int>(5 * bonus));
  }
}

TEST_F(PlayerXPControllerTest, ADeadOrMaxedHeroEarnsNothingButAStarIsStillConsumed) {
  StartWith(Mode::Hunt);
  Player* bot = Bot();
  PlayerXPController* xp = bot->PlayerXPController();
  // Raises the level without granting XP, so the total is still 0 when the star is tested.
  for (int i = 0; i < 20; ++i) xp->RPC_LevelUp();
  ASSERT_EQ(xp->GetPlayerLevel(), 20);
  // A star at the bot's feet: the scan takes it, and no XP comes with it at the maximum level.
  net::NetworkObject* starObject = App()->NetworkRunner()->Spawn("XPStar_Green", bot->PlayerTransform().GetPosition());
  ASSERT_NE(starObject, nullptr);
  XPStar* star = starObject->GetGameObject().GetComponent<XPStar>();
  RunFor(0.1);
  // The star may already be back in the pool or may still be flying; either one counts as
  // consumed. Validity is tested first, so IsTaken is read only on a live object.
  EXPECT_TRUE(!starObject->IsValid() || star->IsTaken());
  EXPECT_EQ(xp->GetPlayerGainTotalXP(), 0);

  Player* local = Local();
  PlayerXPController* localXp = local->PlayerXPController();
  local->RPC_PlayerDead();
  // The hero is below the maximum level, so its death is the one thing that can block these three
  // credits.
  localXp->PlayerGainedXP(50, false);
  localXp->RPC_PlayerGainedUSD(0.5f);
  localXp->PlayerGainedCoin(3);
  EXPECT_EQ(localXp->GetPlayerGainTotalXP(), 0);
  EXPECT_FLOAT_EQ(localXp->GetPlayerUSDIncome(), 0);
  EXPECT_EQ(localXp->GetPlayerCoin(), 0);
  EXPECT_EQ(localXp->TotalKilledCashBoss(), 1) << "a dollar award is still counted";
}

TEST_F(PlayerXPControllerTest, DollarPickupsReportTheRunningTotalToTheOwner) {
  StartWith(Mode::Hunt);
  std::vector<float> reported;
  // The event carries the sum so far and not the single award: two pickups of 0.01 arrive as 0.01
  // and then 0.02.
  engine::Subscription s = PlayerXPController::OnUSDGained.Subscribe([&](float total) { reported.push_back(total); });
  Local()->PlayerXPController()->RPC_PlayerGainedUSD(0.01f);
  Local()->PlayerXPController()->RPC_PlayerGainedUSD(0.01f);
  Bot()->PlayerXPController()->RPC_PlayerGainedUSD(0.01f);
  ASSERT_EQ(reported.size(), 2u) << "bots have no owner on this device";
  EXPECT_FLOAT_EQ(reported[0], 0.01f);
  EXPECT_FLOAT_EQ(reported[1], 0.02f);
}

TEST_F(PlayerXPControllerTest, TheLevelOfAHeroThatLeftIsItsLastLevel) {
  StartWith(Mode::Hunt);
  Player* bot = Bot();
  PlayerXPController* xp = bot->PlayerXPController();
  // Two credits are needed because one credit gives at most one level. They match the requirements
  // of level 0 and level 1 exactly, so nothing is left over.
  xp->PlayerGainedXP(10, false);
  xp->PlayerGainedXP(20, false);
  ASSERT_EQ(xp->GetPlayerLevel(), 2);
  engine::Ref<PlayerXPController> kept(xp);
  App()->NetworkRunner()->Despawn(bot->NetworkObj());
  // The component outlives the despawn of its network object. Its level is then still 2, while the
  // total reads 0.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetPlayerLevel(), 2) << "no read of a despawned object's state";
  EXPECT_EQ(kept->GetPlayerGainTotalXP(), 0);
}

TEST_F(PlayerXPControllerTest, AStarIsTakenOnceFliesToItsHeroAndComesBackFromThePoolUntaken) {
  StartWith(Mode::Hunt);
  Player* local = Local();
  Player* bot = Bot();
  const engine::Vector3 between = local->PlayerTransform().GetPosition();
  // Puts both heroes within reach of the star, which will lie 0.2 from the local hero and 0.3 from
  // the bot.
  bot->PlayerTransform().SetPosition(between + engine::Vector3{0.5f, 0, 0});
  net::NetworkObject* starObject =
      App()->NetworkRunner()->Spawn("XPStar_Purple", between + engine::Vector3{0.2f, 0, 0});
  XPStar* star = starObject->GetGameObject().GetComponent<XPStar>();
  const int worth = star->XpAmount;
  // The totals of both heroes are added up because the test does not fix which of them takes the
  // star. A star credited twice would show as double its worth.
  const int before =
      local->PlayerXPController()->GetPlayerGainTotalXP() + bot->PlayerXPController()->GetPlayerGainTotalXP();
  RunFor(2);
  const int after =
      local->PlayerXPController()->GetPlayerGainTotalXP() + bot->PlayerXPController()->GetPlayerGainTotalXP();
  EXPECT_EQ(after - before, worth) << "two heroes in reach: one of them gets it";
  EXPECT_FALSE(starObject->IsValid()) << "it reached its hero and went back to the pool";
  star->RPC_StarTaken(nullptr);  // a second take of a spent pickup changes nothing
  // Spawned far from the heroes and checked without running any time, so the checks see the state
  // in which the pool hands the star out.
  net::NetworkObject* again = App()->NetworkRunner()->Spawn("XPStar_Purple", {50, 0, 50});
  XPStar* reused = again->GetGameObject().GetComponent<XPStar>();
  EXPECT_FALSE(reused->IsTaken());
  EXPECT_EQ(reused->Owner(), nullptr);
  EXPECT_EQ(reused->XpAmount, worth);
  EXPECT_EQ(again->GetTransform().GetLocalScale(), engine::Vector3::One());
  EXPECT_EQ(again->GetGameObject().GetLayer(), physics::LayerMask::NameToLayer("XPStar"))
      << "found by scans without an initialisation, as a dying hero's stars are";
}

TEST_F(PlayerXPControllerTest, AFlyingStarCoversATwelfthOfTheWayPerTickAtMoveSpeedOne) {
  StartWith(Mode::Hunt);
  Player* local = Local();
  local->SkillStatController()->RPC_SetCalculatedStat(Enums::StatTypes::MoveSpeed, 1);
  net::NetworkObject* starObject = App()->NetworkRunner()->Spawn("XPStar_Yellow", {30, 0, 30});
  XPStar* star = starObject->GetGameObject().GetComponent<XPStar>();
  // Taken by a direct call, since at this distance the flight should start without depending on
  // the hero's scan. The hero stands still, so any change in distance comes from the star.
  star->RPC_StarTaken(local->NetworkObj());
  EXPECT_FLOAT_EQ(star->FollowSpeedMultiplier(), 1);
  const float before =
      engine::Vector3::Distance(starObject->GetTransform().GetPosition(), local->PlayerTransform().GetPosition());
  net::NetworkRunner* runner = App()->NetworkRunner();
  const int tick = runner->Tick();
  // Stops as soon as the tick number rises, so that one step of flight is measured.
  RunUntil([&] { return runner->Tick() > tick; }, 1);
  const float after =
      engine::Vector3::Distance(starObject->GetTransform().GetPosition(), local->PlayerTransform().GetPosition());
  // One twelfth of the remaining way is covered, so 12 units would shrink to 11. The step is a
  // share of the distance and gets shorter as the star comes closer.
  EXPECT_NEAR(after, before * (1 - 1.0f / 12), 0.01f);
}

}  // namespace
}  // namespace matchtest

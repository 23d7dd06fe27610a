// The HUD inside a headless match: the relay, the live ranking, the end banner over the death
// warning, the co-op revive count, and a whole hunt and co-op match read off the HUD's panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/enemy/EnemyAI.h"
#include "ai/enemy/EnemyAILifeController.h"
#include "heroes/HealthBar.h"
#include "heroes/PlayerLifeController.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "match/MatchHudEvents.h"
#include "match_ui/UIBossStatusPanel.h"
#include "match_ui/UICashRewardStatusPanel.h"
#include "match_ui/UIHuntModeLeaderBoard.h"
#include "match_ui/UILeaderBoardPlayer.h"
#include "match_ui/UILevelEndWarning.h"
#include "match_ui/UIPlayerDeadWarning.h"
#include "match_ui/UIPlayerProgress.h"
#include "match_ui/UIPlayerSingleStatData.h"
#include "match_ui/UIPlayerStats.h"
#include "match_ui/UIRPCController.h"
#include "match_ui/UIRevivePanel.h"
#include "match_ui/UISkillStatPanelControl.h"
#include "match_ui/UITimeController.h"
#include "match_ui/UITimeWarning.h"
#include "match_ui/UIWarningPanel.h"
#include "platform/engine/World.h"
#include "platform/net/RpcSenderScope.h"
#include "sound/SoundManager.h"
#include "tests/match/MatchFixture.h"

namespace {

using Sound = Enums::GameplaySoundTypes;

// Drives the HUD in a running match either through the relay and the HUD events or by changing a
// hero's values, then reads the panels back. Start() leaves the match paused so that the numbers
// stay put; a test that needs running time raises the pause event with false or starts the match
// itself.
class HudMatchTest : public matchtest::MatchFixture {
 protected:
  // A match without enemies: only the test moves the values the HUD shows.
  void Start(Enums::GameMode mode) {
    // Intro done and earlier matches played, so no tutorial stands between StartMatch and the
    // start.
    SetPlayer(true, 5, 5);
    // Must precede StartMatch, or enemies could already be there when the match begins.
    HoldBackSpawnAreas();
    StartMatch(mode);
    ASSERT_TRUE(RunUntil([this] { return Started(); }, 30)) << "the match did not start";
    // Nothing of the match may move the values under test.
    GameManager::OnGamePaused.Raise(true);
    // Frames still run while the match is paused; the half second lets panels finish what the
    // start set off.
    RunFor(0.5);
    ASSERT_NE(UIRPCController::Instance(), nullptr);
  }
  // Null once the hero has been destroyed, which the test of a pick without a hero relies on.
  Player* Local() const { return App()->GetPlayer(net::PlayerRef::None()); }
  // The first hero not played by a person, or null if there is none.
  Player* Bot() const {
    for (Player* hero : Heroes())
      if (!hero->IsRealPlayer()) return hero;
    return nullptr;
  }
  // Takes an earlier SoundCount() as its mark: with a mark of 7 and 9 sounds played it returns the
  // last two. The mark is clamped to the list's size, so a list that has become shorter gives an
  // empty result instead of an invalid range.
  static std::vector<Sound> SoundsSince(size_t from) {
    const auto& all = SoundManager::Instance()->GameplaySoundsPlayed();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  static size_t SoundCount() { return SoundManager::Instance()->GameplaySoundsPlayed().size(); }
  // The names from the top slot down, with empty slots left out: "A", "", "B" becomes "A", "B".
  static std::vector<std::string> Ranking() {
    std::vector<std::string> out;
    for (const std::string& name : UIHuntModeLeaderBoard::Instance()->SlotOrder())
      if (!name.empty()) out.push_back(name);
    return out;
  }
  // A hero without a health bar or crown image counts as having no crown.
  static bool HasCrown(Player* hero) {
    HealthBar* bar = hero->PlayerLifeController()->Healthbar();
    return bar && bar->CrownImage && bar->CrownImage->ActiveSelf();
  }
  // One change, then the re-rank's slot moves played out.
  void Settle() { RunFor(0.5); }
};

// --- relay ------------------------------------------------------------------------------------

TEST_F(HudMatchTest, AmountsTravelInThousandths) {
  // The conversions are static, so this test needs no match.
  EXPECT_EQ(UIRPCController::AmountToWire(1.5f), 1500);
  EXPECT_EQ(UIRPCController::AmountToWire(0.25f), 250);
  EXPECT_FLOAT_EQ(UIRPCController::AmountFromWire(1500), 1.5f);
  // 0.7505 is 750.5 thousandths and travels as 751, so the amount is rounded, not cut, and comes
  // back as 0.751.
  EXPECT_FLOAT_EQ(UIRPCController::AmountFromWire(UIRPCController::AmountToWire(0.7505f)), 0.751f);
}

TEST_F(HudMatchTest, ABotsKillShowsTheWinnerNoticeAndTheLocalHerosTheReward) {
  Start(Enums::GameMode::Hunt);
  UIRPCController* relay = UIRPCController::Instance();
  UIBossStatusPanel* boss = UIBossStatusPanel::Instance();
  Player* bot = Bot();
  ASSERT_NE(bot, nullptr);

  size_t from = SoundCount();
  relay->RPC_DisplayMiniBossKilled(bot->Object(), 1.5f);
  // Compares the whole list, so a second sound would fail the test as surely as a wrong one.
  EXPECT_EQ(SoundsSince(from), std::vector<Sound>{Sound::BossHunted});
  EXPECT_TRUE(boss->State().WinnerShown);
  EXPECT_FALSE(boss->State().RewardShown);
  EXPECT_EQ(boss->State().WinnerName, bot->GetPlayerName());
  // The two panels format money differently: here a space and one decimal, below "$0.2500" with
  // four decimals and no space.
  EXPECT_EQ(boss->State().WinnerRewardText, "$ 1.5");

  // The mark is taken again, so that the sound of the first notice is not counted with the second.
  from = SoundCount();
  relay->RPC_DisplayCashRewardCollected(Local()->Object(), 0.25f);
  EXPECT_EQ(SoundsSince(from), std::vector<Sound>{Sound::BossHuntedCongratz});
  EXPECT_TRUE(UICashRewardStatusPanel::Instance()->IsRewardShown());
  EXPECT_EQ(UICashRewardStatusPanel::Instance()->RewardText(), "$0.2500");
}

TEST_F(HudMatchTest, AKillByNobodyShowsNothingAndPlaysNothing) {
  Start(Enums::GameMode::Hunt);
  const size_t from = SoundCount();
  // Raised as an event rather than called on the relay, with no hero as the killer; the amount
  // alone must not open a notice.
  MatchHudEvents::OnDisplayMiniBossKilled.Raise(nullptr, 2.0f);
  EXPECT_TRUE(SoundsSince(from).empty());
  EXPECT_FALSE(UIBossStatusPanel::Instance()->State().WinnerShown);
  EXPECT_FALSE(UIBossStatusPanel::Instance()->State().RewardShown);
}

TEST_F(HudMatchTest, EveryPeerTakesTheHudMessagesFromTheHostOnly) {
  Start(Enums::GameMode::Hunt);
  UIRPCController* relay = UIRPCController::Instance();
  // The text before the foreign calls, since the clock has to be unchanged and not merely
  // different from what was sent.
  const std::string clock = UITimeController::Instance()->RemainingTimeText()->GetText();
  {
    // Inside this block calls count as coming from player 2, who is not the host. The block's end
    // closes the scope, so the requests below are the host's own again.
    net::RpcSenderScope other(net::PlayerRef(2), false);
    relay->RPC_DisplayIncomingBoss(5);
    relay->RPC_UpdateRemainingTimeText(1);
    relay->RPC_DisplayMiniBossKilled(Local()->Object(), 9.0f);
  }
  EXPECT_FALSE(UIBossStatusPanel::Instance()->State().CountdownShown);
  EXPECT_FALSE(UIBossStatusPanel::Instance()->State().RewardShown);
  EXPECT_EQ(UITimeController::Instance()->RemainingTimeText()->GetText(), clock);
  // The host's own request goes through.
  MatchHudEvents::OnDisplayIncomingBoss.Raise(5);
  EXPECT_TRUE(UIBossStatusPanel::Instance()->State().CountdownShown);
  MatchHudEvents::OnDisplayIncomingCashReward.Raise(2);
  // The countdown text is one above the number sent: 2 is shown as 3.
  EXPECT_EQ(UICashRewardStatusPanel::Instance()->CountdownText(), "Cash in: 3");
}

TEST_F(HudMatchTest, TheTimeWarningIsNotShownForADeadLocalHero) {
  Start(Enums::GameMode::Hunt);
  // Only the dead flag differs between the two identical calls, so it alone decides whether the
  // warning opens.
  Local()->SetIsDead(true);
  UIRPCController::Instance()->RPC_DisplayTimeWarning(30);
  EXPECT_FALSE(UIWarningPanel::Instance()->TimeWarningPanel()->IsShown());
  Local()->SetIsDead(false);
  UIRPCController::Instance()->RPC_DisplayTimeWarning(30);
  EXPECT_TRUE(UIWarningPanel::Instance()->TimeWarningPanel()->IsShown());
  EXPECT_EQ(UIWarningPanel::Instance()->TimeWarningPanel()->RemainingTimeText()->GetText(), "30 Seconds Left !");
}

TEST_F(HudMatchTest, TheBossIndicatorPointsAtTheBossShowsItsLifeAndStepsDownWhileAChoiceIsPending) {
  Start(Enums::GameMode::Hunt);
  Player* local = Local();
  // Five units along +z fixes the direction, so that the arrow's angle can be checked as a number.
  const engine::Vector3 at = local->GetTransform().GetPosition() + engine::Vector3{0, 0, 5};
  net::NetworkObject* enemy = App()->NetworkRunner()->Spawn("Enemy_Puffo", at);
  ASSERT_NE(enemy, nullptr);
  UIBossStatusPanel* boss = UIBossStatusPanel::Instance();
  MatchHudEvents::OnMiniBossSpawned.Raise(&enemy->GetTransform());
  RunFor(0.1);
  EXPECT_TRUE(boss->State().IndicatorShown);
  EXPECT_NEAR(boss->ArrowRotationZ(), 225, 0.5) << "the boss straight ahead along +z";
  EXPECT_FLOAT_EQ(boss->State().LifeBarWidth, boss->FillMaxValue()) << "a fresh boss has its whole life";
  EnemyAILifeController* life = enemy->GetComponent<EnemyAI>()->LifeController.Get();
  // Takes half of the full life, so the bar must shrink to half its width, within 2 % of the full
  // width.
  life->RPC_EnemyDamaged(local->Object(), life->EnemyMaxLife() / 2, nullptr);
  RunFor(0.1);
  EXPECT_NEAR(boss->State().LifeBarWidth, boss->FillMaxValue() / 2, boss->FillMaxValue() * 0.02f);

  const float rest = boss->PanelDefaultY();
  // Enough XP for a level-up; the skill choice it opens is what pushes the indicator down.
  local->PlayerXPController()->PlayerGainedXP(60, false);
  // Waits out the slide, because the position is compared with its end value.
  RunFor(0.6);
  EXPECT_NEAR(boss->IndicatorY(), rest - UIMapObjectStatusPanel::LevelUpShift, 0.01);
  UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
  ASSERT_TRUE(popup->IsOpen());
  // Picks card 0, the only pending choice, so the indicator may return to its resting height.
  popup->ClosePopup(0);
  RunFor(0.6);
  EXPECT_NEAR(boss->IndicatorY(), rest, 0.01) << "no choice left: back up";

  MatchHudEvents::OnMiniBossDead.Raise();
  EXPECT_FALSE(boss->State().IndicatorShown);
}

// --- ranking ----------------------------------------------------------------------------------

TEST_F(HudMatchTest, HuntRankingEqualValuesKeepTheirOrderAndTheDeadDropOutOfTheRace) {
  Start(Enums::GameMode::Hunt);
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 4u);
  // Names in the order of Heroes(), which is also the order in which equal values are ranked.
  std::vector<std::string> names;
  for (Player* h : heroes) names.push_back(h->GetPlayerName());
  auto gain = [](Player* hero, int xp) { hero->PlayerXPController()->PlayerGainedXP(xp, false); };

  // 30 XP puts hero 2 first; the other three are level with each other and keep their order 0, 1,
  // 3.
  gain(heroes[2], 30);
  Settle();
  EXPECT_EQ(Ranking(), (std::vector<std::string>{names[2], names[0], names[1], names[3]}));
  EXPECT_TRUE(HasCrown(heroes[2]));
  EXPECT_FALSE(HasCrown(heroes[0]));

  gain(heroes[0], 30);  // equal to heroes[2]: registration order decides
  Settle();
  EXPECT_EQ(Ranking(), (std::vector<std::string>{names[0], names[2], names[1], names[3]}));
  EXPECT_TRUE(HasCrown(heroes[0]));
  EXPECT_FALSE(HasCrown(heroes[2])) << "the crown is for rank 0 only";

  heroes[0]->SetIsDead(true);  // the leader dies
  Settle();
  // Hero 0 still has his 30 XP but goes behind heroes 1 and 3, who have none: being alive counts
  // before XP.
  EXPECT_EQ(Ranking(), (std::vector<std::string>{names[2], names[1], names[3], names[0]}));
  EXPECT_EQ(UIHuntModeLeaderBoard::Instance()->LivePlayerCount(), 3);
  auto entries = UIHuntModeLeaderBoard::Instance()->AllEntries();
  // The entries stay in registration order and not in rank order, so index 0 is still the dead
  // hero, although his slot is now the last.
  EXPECT_TRUE(entries[0]->IsDeadImageShown());

  gain(heroes[3], 100);
  gain(heroes[0], 500);  // the dead hero's XP no longer counts
  // Two changes were raised together and are worked off one after the other, so this takes longer
  // than Settle().
  RunFor(1.5);
  // The living rank by XP, 100, 30 and 0; the dead hero stays last in spite of the 500 added.
  EXPECT_EQ(Ranking(), (std::vector<std::string>{names[3], names[2], names[1], names[0]}));
}

TEST_F(HudMatchTest, OneChangePerReRankAndTheRankingStopsOnceEveryoneIsDead) {
  Start(Enums::GameMode::Hunt);
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 4u);
  UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance();
  // The start of the match may have ranked already, so the counts below are relative to this one.
  const int before = ranking->ReRankCount();
  for (Player* h : heroes) h->PlayerXPController()->PlayerGainedXP(10, false);
  // Two frames are enough for the first re-rank to begin but not for the second, which waits until
  // the slots have finished moving.
  engine::Engine::StepFrames(2);
  EXPECT_EQ(ranking->ReRankCount(), before + 1) << "four changes in one frame re-rank one at a time";
  // Time for the other three; four changes must end in exactly four re-ranks, with none lost or
  // merged.
  RunFor(2);
  EXPECT_EQ(ranking->ReRankCount(), before + 4);

  for (Player* h : heroes) {
    h->SetIsDead(true);
    // Settles after each death, so that no change is still waiting when the last hero dies.
    Settle();
  }
  EXPECT_EQ(ranking->LivePlayerCount(), 0);
  EXPECT_TRUE(ranking->IsWaitAnimate());
  // Taken after the last death; the XP gained below must leave it as it is.
  const int stopped = ranking->ReRankCount();
  heroes[1]->PlayerXPController()->PlayerGainedXP(50, false);
  RunFor(1);
  EXPECT_EQ(ranking->ReRankCount(), stopped);
}

TEST_F(HudMatchTest, CoopRanksByCoinsAndDoesNotMarkTheDead) {
  Start(Enums::GameMode::Coop);
  std::vector<Player*> heroes = Heroes();
  ASSERT_EQ(heroes.size(), 2u);
  UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance();
  EXPECT_TRUE(ranking->IsCoinHeaderShown());
  const int before = ranking->ReRankCount();
  // A death and an XP gain together: either of them would raise the count if co-op listened to it.
  heroes[0]->SetIsDead(true);
  heroes[1]->PlayerXPController()->PlayerGainedXP(40, false);
  Settle();
  EXPECT_EQ(ranking->ReRankCount(), before) << "neither XP nor a death counts in co-op";
  heroes[1]->PlayerXPController()->PlayerGainedCoin(3);
  Settle();
  EXPECT_EQ(ranking->ReRankCount(), before + 1);
  // Hero 1 leads with 3 coins to 0, although he was registered second.
  EXPECT_EQ(Ranking(), (std::vector<std::string>{heroes[1]->GetPlayerName(), heroes[0]->GetPlayerName()}));
  EXPECT_FALSE(ranking->AllEntries()[0]->IsDeadImageShown());
  // The column that shows XP in a hunt carries the coins here: 3, and not the 40 XP.
  EXPECT_EQ(ranking->AllEntries()[1]->XpText(), "3");
}

// --- end banner -------------------------------------------------------------------------------

struct BannerRow {
  std::string Name;
  GameEndType Type;
  // The text key the banner is expected to show, not the translated text.
  std::string Key;
  // The full list of sounds expected from the moment the banner opens, so extra sounds fail too.
  std::vector<Sound> Sounds;
};

// Adds a table row to the HUD fixture; each row runs in a match of its own.
class HudBanner : public HudMatchTest, public ::testing::WithParamInterface<BannerRow> {};

TEST_P(HudBanner, ShowsTheKeyPlaysItsSoundThenHandsOverToTheResultPanel) {
  const BannerRow& row = GetParam();
  Start(Enums::GameMode::Hunt);
  // Declared before the subscription and so destroyed after it, because the handler writes into
  // this list.
  std::vector<std::pair<Enums::GameMode, GameEndType>> handOvers;
  engine::Subscription sub = UILevelEndWarning::OnResultPanelRequested.Subscribe(
      [&](Enums::GameMode m, GameEndType t) { handOvers.emplace_back(m, t); });
  const size_t from = SoundCount();
  // Opens the banner through the warning panel's own entry point, without ending the match.
  UIWarningPanel::Instance()->DisplayGameEndWarning(row.Type, "", false);
  UILevelEndWarning* banner = UIWarningPanel::Instance()->GameEndWarningPanel();
  EXPECT_TRUE(banner->IsBannerShown());
  EXPECT_EQ(banner->BannerKey(), row.Key);
  EXPECT_EQ(SoundsSince(from), row.Sounds);
  RunFor(1.0);
  EXPECT_TRUE(handOvers.empty()) << "the banner stays 0.3 s + 1 s";
  // 1.4 s have now passed, just over the 1.3 s the banner stays; the check before came at 1.0 s.
  RunFor(0.4);
  EXPECT_FALSE(banner->IsBannerShown());
  // Exactly one hand-over: a second would ask for the result panel twice. It is fatal because
  // element 0 is read next.
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(handOvers[0].first, Enums::GameMode::Hunt);
  EXPECT_EQ(handOvers[0].second, row.Type);
}

// Running out of time and defeat share one sound and differ in their key, so both columns are
// needed to tell the rows apart.
INSTANTIATE_TEST_SUITE_P(Table, HudBanner,
                         ::testing::Values(BannerRow{"win", GameEndType::Win, "VIC1", {Sound::Victory}},
                                           BannerRow{"time_up", GameEndType::TimeIsUp, "TIM2", {Sound::GameOver}},
                                           BannerRow{"defeat", GameEndType::Defeat, "DEF2", {Sound::GameOver}}),
                         testsupport::RowName());

TEST_F(HudMatchTest, ATimeUpDuringTheDeathWarningOpensNoBannerThenTheWarningsForcedDefeatDoes) {
  Start(Enums::GameMode::Hunt);
  Player* local = Local();
  UIWarningPanel* hub = UIWarningPanel::Instance();
  // Passed by address, so it has to live on while the event is being raised.
  SingleEnemyData killer;
  killer.EnemyImage = "enemy_cactus";
  PlayerLifeController::OnLocalHeroDied.Raise(local, &killer);
  EXPECT_TRUE(hub->PlayerDeadWarningPanel()->IsShown());
  RunFor(0.5);
  EXPECT_EQ(hub->PlayerDeadWarningPanel()->PlayerNameText()->GetText(), local->GetPlayerName());
  EXPECT_EQ(hub->PlayerDeadWarningPanel()->EnemyImage()->GetSprite(), "enemy_cactus");
  // Arrives 0.5 s into the death warning and is dropped, not kept for later: the banner that
  // follows carries the defeat key DEF2 and not TIM2.
  hub->DisplayGameEndWarning(GameEndType::TimeIsUp, "", false);
  EXPECT_FALSE(hub->GameEndWarningPanel()->IsBannerShown());
  // 2.3 s after the death the warning has closed itself and opened the banner.
  RunFor(1.8);
  EXPECT_FALSE(hub->PlayerDeadWarningPanel()->IsShown());
  EXPECT_TRUE(hub->GameEndWarningPanel()->IsBannerShown());
  EXPECT_EQ(hub->GameEndWarningPanel()->BannerKey(), "DEF2");
  // A death warning without an enemy keeps the picture it showed.
  PlayerLifeController::OnLocalHeroDied.Raise(local, nullptr);
  RunFor(0.5);
  EXPECT_TRUE(hub->PlayerDeadWarningPanel()->IsShown());
  EXPECT_EQ(hub->PlayerDeadWarningPanel()->EnemyImage()->GetSprite(), "enemy_cactus");
}

TEST_F(HudMatchTest, ACoopDeathRevivesAfterTheWarningAndTheCountRunsFrom15To1) {
  Start(Enums::GameMode::Coop);
  // Undoes the pause left by Start(), since the revive count needs running match time.
  GameManager::OnGamePaused.Raise(false);
  Player* local = Local();
  // Marks the hero dead in the match; the event on the next line is what tells the HUD. The test
  // does both by hand.
  local->RPC_PlayerDead();
  PlayerLifeController::OnLocalHeroDied.Raise(local, nullptr);
  UIRevivePanel* revive = UIRevivePanel::Instance();
  std::vector<std::string> texts;
  bool shown = false;
  // Looks at the panel on every step and ends only when it has been shown and is hidden again, so
  // the time before it opens does not end the wait. The 25 s leave room for the death warning as
  // well as the 15 s count.
  RunUntil(
      [&] {
        if (revive->IsShown()) {
          shown = true;
          const std::string t = revive->RemainingTimeText()->GetText();
          // Stores a text only when it changes: 00:15, 00:15, 00:14 gives two entries.
          if (texts.empty() || texts.back() != t) texts.push_back(t);
        }
        return shown && !revive->IsShown();
      },
      25);
  // Fatal, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "00:15");
  // The panel closes on the step after 1, so 00:00 is not shown.
  EXPECT_EQ(texts.back(), "00:01");
  EXPECT_FALSE(revive->IsShown()) << "hidden once the hero is back";
  EXPECT_FALSE(local->IsDead());
  EXPECT_FALSE(UIWarningPanel::Instance()->GameEndWarningPanel()->IsBannerShown()) << "no banner in co-op";
}

TEST_F(HudMatchTest, AfterTheEndACoopDeathOpensNoReviveCount) {
  Start(Enums::GameMode::Coop);
  // Raised before the death, as the order is the point: the same death before the end would open
  // the count.
  GameManager::OnGameEnded.Raise();
  Player* local = Local();
  PlayerLifeController::OnLocalHeroDied.Raise(local, nullptr);
  // Longer than the 2.3 s after which the hunt test finds the death warning closed, so a revive
  // count would be showing by now.
  RunFor(3);
  EXPECT_FALSE(UIRevivePanel::Instance()->IsShown());
}

// --- hero stats and the skill pick ----------------------------------------------------------

TEST_F(HudMatchTest, TheStatListHasARowPerObtainableStatAndFollowsAPickWhileHidden) {
  Start(Enums::GameMode::Hunt);
  SkillStatController* stats = Local()->SkillStatController();
  UIPlayerStats* panel = UIPlayerStats::Instance();
  std::vector<UIPlayerSingleStatData*> rows = panel->Rows();
  ASSERT_EQ(rows.size(), stats->OtainableSkills().size());
  // Without a row the loop below would check nothing and rows[0] would be out of range.
  ASSERT_FALSE(rows.empty());
  for (UIPlayerSingleStatData* row : rows) {
    const std::string value = row->ValueText();
    ASSERT_NE(value.find('.'), std::string::npos) << value;
    // Counts the dot and what follows it: "12.5" has length 4 and its dot at 2, which leaves 2, so
    // one digit.
    EXPECT_EQ(value.size() - value.find('.'), 2u) << "one decimal: " << value;
    // Rounding to one decimal is off by at most 0.05; the extra 0.001 is slack for float
    // arithmetic.
    EXPECT_NEAR(std::stof(value), stats->GetStatValue(row->StatType()), 0.051f);
    EXPECT_EQ(row->LevelText(), "0");
  }
  // The rows follow the order of the obtainable skills.
  EXPECT_EQ(rows[0]->NameText(), engine::EnumToString(stats->OtainableSkills()[0]));
  EXPECT_FALSE(panel->IsContentShown());
  panel->PanelButtonPressed();
  EXPECT_TRUE(panel->IsContentShown());
  panel->PanelButtonPressed();
  EXPECT_FALSE(panel->IsContentShown());

  // A level-up's offer, picked on the popup while the list is hidden.
  Local()->PlayerXPController()->PlayerGainedXP(60, false);
  UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
  ASSERT_TRUE(RunUntil([popup] { return popup->IsOpen(); }, 2));
  RunFor(0.5);
  // Read before the pick, while the offer still stands; entry 0 belongs to card 0, which is picked
  // below.
  const Enums::StatTypes offered = stats->SelectableSkillTypes().at(0);
  // The refresh count shows that the list was rebuilt although it is hidden at this point.
  const int refreshes = panel->RefreshCount();
  popup->ClosePopup(0);
  RunFor(0.5);
  EXPECT_GT(panel->RefreshCount(), refreshes);
  for (UIPlayerSingleStatData* row : panel->Rows())
    if (row->StatType() == offered) EXPECT_EQ(row->LevelText(), "1");
}

TEST_F(HudMatchTest, APickWithoutALocalHeroSelectsNothing) {
  Start(Enums::GameMode::Hunt);
  Local()->PlayerXPController()->PlayerGainedXP(60, false);
  UISkillStatPanelControl* popup = UISkillStatPanelControl::Instance();
  ASSERT_TRUE(RunUntil([popup] { return popup->IsOpen(); }, 2));
  RunFor(0.5);
  // The hero goes while its offer is on screen; the tap closes the popup and picks for nobody.
  engine::World::Destroy(&Local()->GetGameObject());
  // Gives the destruction a few frames to take effect before the tap arrives.
  RunFor(0.1);
  popup->ClosePopup(0);
  RunFor(0.5);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(App()->GetPlayer(net::PlayerRef::None()), nullptr);
}

// --- whole matches ----------------------------------------------------------------------------

// What the HUD showed, sampled every frame: each new text of the watched panels.
struct HudTimeline {
  std::vector<std::string> Lines;
  // The text last seen on each panel. All start empty, so the first text to appear counts as new.
  std::string Clock, Warning, Level;
  // The banner stays up for many frames but is recorded once, with the key it opened with.
  bool BannerSeen = false;
  // Called once per frame. Panels are read in a fixed order, clock, warning, banner, level, so
  // changes within one frame are stored in that order; the whole-hunt test relies on the warning
  // coming directly after its clock line.
  void Sample() {
    // Remembers empty texts as well but does not record them, so a warning that vanishes and
    // returns with the same words gives two lines.
    auto add = [this](std::string& last, const std::string& now, const char* what) {
      if (now != last && !now.empty()) Lines.push_back(std::string(what) + " " + now);
      last = now;
    };
    // A panel that does not exist yet or is hidden is skipped, so a mode without a clock adds no
    // clock lines.
    if (UITimeController* clock = UITimeController::Instance())
      if (clock->RemTimePanel() && clock->RemTimePanel()->ActiveInHierarchy())
        add(Clock, clock->RemainingTimeText()->GetText(), "clock");
    if (UIWarningPanel* hub = UIWarningPanel::Instance()) {
      add(Warning, hub->TimeWarningPanel()->IsShown() ? hub->TimeWarningPanel()->RemainingTimeText()->GetText() : "",
          "warning");
      if (hub->GameEndWarningPanel()->IsBannerShown() && !BannerSeen) {
        BannerSeen = true;
        Lines.push_back("banner " + hub->GameEndWarningPanel()->BannerKey());
      }
    }
    if (UIPlayerProgress* bar = UIPlayerProgress::Instance())
      if (bar->IsShown()) add(Level, bar->LevelText->GetText(), "level");
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 can match only at the start, so this counts the lines that begin with
    // the prefix.
    for (const auto& l : Lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // The first line that matches in full, or -1. Comparing two results gives the order in which
  // things appeared.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < Lines.size(); ++i)
      if (Lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(HudMatchTest, AWholeHuntShowsItsClockWarningLevelsRankingAndBanner) {
  // Does not use Start(), because a whole match needs its enemies and a running clock.
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 30));
  std::vector<std::string> handOvers;
  engine::Subscription sub = UILevelEndWarning::OnResultPanelRequested.Subscribe(
      [&](Enums::GameMode m, GameEndType) { handOvers.push_back(engine::EnumToString(m)); });
  UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance();
  ASSERT_NE(ranking, nullptr);
  const int reRanks = ranking->ReRankCount();
  // Brings the level-up that the timeline should show and puts the local hero in the lead.
  Local()->PlayerXPController()->PlayerGainedXP(60, false);
  HudTimeline hud;
  // Samples on each step and stops only after both the end and the hand-over, since the banner
  // comes after the end. 200 s cover the 180 s of play and the closing banner.
  RunUntil(
      [&] {
        hud.Sample();
        return Ended() && !handOvers.empty();
      },
      200);
  EXPECT_EQ(hud.Lines.front(), "clock 03:00");
  EXPECT_GE(hud.IndexOf("clock 00:30"), 0);
  // Both appear in the same frame, and the clock is sampled first, so the warning takes the very
  // next line.
  EXPECT_EQ(hud.IndexOf("warning 30 Seconds Left !"), hud.IndexOf("clock 00:30") + 1);
  EXPECT_GE(hud.IndexOf("level Lv. 2"), 0);
  EXPECT_EQ(hud.Lines.back(), "banner TIM2");
  // Every second from 03:00 to 00:01: the step to 00:00 ends the match and hides the clock at once.
  EXPECT_EQ(hud.Count("clock"), 180);
  EXPECT_EQ(hud.IndexOf("clock 00:00"), -1);
  EXPECT_EQ(handOvers, std::vector<std::string>{"Hunt"});
  EXPECT_GT(ranking->ReRankCount(), reRanks);
  EXPECT_EQ(Ranking().front(), Local()->GetPlayerName());
  EXPECT_FALSE(ranking->IsActive()) << "frozen at the end";
}

TEST_F(HudMatchTest, AWholeCoopMinuteShowsNoClockNoLevelBarAndTheCoinRanking) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Coop);
  ASSERT_TRUE(RunUntil([this] { return Started(); }, 30));
  HudTimeline hud;
  Local()->PlayerXPController()->PlayerGainedXP(60, false);
  // The condition is never true, so the match runs for the full 60 s and is sampled throughout.
  RunUntil(
      [&] {
        hud.Sample();
        return false;
      },
      60);
  EXPECT_EQ(hud.Count("clock"), 0);
  EXPECT_EQ(hud.Count("warning"), 0);
  EXPECT_EQ(hud.Count("level"), 0);
  // The level bar stays hidden even though the 60 XP above were gained.
  EXPECT_FALSE(UIPlayerProgress::Instance()->IsShown());
  UIHuntModeLeaderBoard* ranking = UIHuntModeLeaderBoard::Instance();
  EXPECT_TRUE(ranking->IsCoinHeaderShown());
  EXPECT_EQ(ranking->GetPlayerList().size(), 2u);
  // Still active, because the match has not ended within this minute; the hunt's ranking freezes
  // at the end.
  EXPECT_TRUE(ranking->IsActive());
}

}  // namespace

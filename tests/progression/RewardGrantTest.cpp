/*
 * Sends reward grants through RewardManager to the test service and checks that screen, records
 * and reports agree on the outcome. A test prepares what the service must have seen, such as hunt
 * matches, starts a grant and calls Settle before reading anything. It then compares the shown
 * reward, the local bank and heroes, the bank as stored and the reward_collect events. Repeated
 * keys must pay once, and refused grants must leave all of these unchanged. A reward already
 * granted by the server skips the grant and is only shown and reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Random.h"
#include "progression/RewardManager.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;

// Wraps the entries in a Box bundle. Each entry lists its type, minimum, maximum and an id, the id
// being the hero for character tokens.
SingleRewardContent Bundle(std::vector<SingleReward> entries) {
  SingleRewardContent b;
  b.Reward = std::move(entries);
  b.RewardContentType = Enums::RewardContentType::Box;
  return b;
}

// How many calls of a keyed function the service has taken for the player (one row per key).
void InstallCallCounter(cloud::FunctionRegistry& registry) {
  registry.Register("test_keyedCalls", [](cloud::FunctionContext& ctx, const engine::Json& args) {
    auto st = ctx.Db().Prepare("SELECT COUNT(*) FROM idempotency WHERE player_id = ?1 AND function = ?2");
    st.Bind(1, ctx.PlayerId()).Bind(2, args.at("function").get<std::string>());
    st.Step();
    return cloud::FunctionReply::Ok({{"calls", st.Int(0)}});
  });
}

class RewardGrantTest : public recordstest::AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    BuildAnalytics();
    // The installer is in place before start-up, and it registers the usual functions along with
    // the counter because the grants under test still need them.
    cloud::CloudServices::SetFunctionInstaller([](cloud::FunctionRegistry& r) {
      recordstest::InstallAll(r);
      InstallCallCounter(r);
    });
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(recordstest::PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
    ASSERT_TRUE(DrainSaves());
    // The sink's size is noted after start-up has settled, which marks where the test's own events
    // begin.
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
    // A fixed seed makes the client's random draws repeat from run to run.
    engine::Random::InitState(11);
    Rewards = RewardManager::Ensure();
  }

  // Returns the live record by reference. A test that needs the earlier values has to copy them
  // first, as a reference would change along with the grant.
  PlayerBankData& Bank() { return Hub().BankDataController->BankData.Data; }
  int Calls(const std::string& function) {
    cloud::FunctionResult r = Call("test_keyedCalls", {{"function", function}});
    EXPECT_TRUE(r.IsSuccess()) << r.Error;
    return r.IsSuccess() ? r.Reply.value("calls", -1) : -1;
  }
  // The server's bank record, as stored.
  engine::Json StoredBank() { return Stored("Player_Bank_Data").value(); }
  // Waits for the running grant's answer and its re-reads.
  bool Settle() {
    // The grant is awaited first because its answer triggers the re-reads that DrainSaves then
    // waits for. If the grant never finishes, the drain is skipped and the result is false.
    return recordstest::PumpUntil([&] { return Rewards->PendingGrant().IsDone(); }) && DrainSaves();
  }
  // A hunt match the service saw start and last its 90 s.
  std::string HuntMatch() {
    // A new id for each call keeps several matches in one test apart.
    const std::string match = "hunt-" + engine::NewGuid();
    EXPECT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    // The clock moves between start and end, so the service measures 90 s by its own time without
    // the test having to wait.
    AdvanceServiceClock(90);
    EXPECT_TRUE(Call("matchEnded", {{"matchId", match}, {"won", false}}).IsSuccess());
    return match;
  }
  int Unlocks() { return Hub().PlayerStatsController->PlayerStatsData.Data.UnlockedHero; }
  std::vector<engine::Json> Events(const std::string& name) {
    std::vector<engine::Json> out;
    // Keeps only the parameters of the events with the given name, in the order they were written.
    for (const engine::Json& l : Lines())
      if (l["name"] == name) out.push_back(l["params"]);
    return out;
  }

  RewardManager* Rewards = nullptr;
};

// The first chest is the design's, decided and rolled by the service: the panel shows what it
// credited, the records hold it, its new hero counts once; a resend pays and counts nothing.
TEST_F(RewardGrantTest, AChestIsShownAsTheServiceCreditedItAndItsHeroCountsOnce) {
  // The first chest is due after three hunt matches, and the service goes by the matches it saw
  // itself.
  for (int i = 0; i < 3; ++i) HuntMatch();
  const int gold = Bank().PlayerGold, unlocks = Unlocks();
  ASSERT_FALSE(Hub().HeroProgressDataController->IsHaveCharacter(3));
  // The preference holds the number of the chest being opened. It is set by hand here instead of
  // through EndGameChestAvailable.
  PlayerPrefsManager::SetOpenGameEndChestCount(1);
  Rewards->EndGameChestRewardPanelOpen();
  Rewards->ChestOpen();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Rewards->LastGrantPaid()) << Rewards->LastGrantStatus();
  EXPECT_TRUE(Rewards->IsRewardPanelOpen());
  const std::vector<SingleReward>& shown = Rewards->ShownReward().Reward;
  ASSERT_EQ(shown.size(), 3u);
  // The first value is the gold, which the bank checks below repeat as +200. The exact values can
  // be expected because the first chest is not random.
  EXPECT_EQ(Rewards->GainRewardValues(), (std::vector<float>{200, 10, 10}));
  EXPECT_EQ(Bank().PlayerGold, gold + 200);
  // The local bank and the stored one are compared separately: the first shows that the client
  // re-read its record, the second that the service wrote it.
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), gold + 200);
  EXPECT_TRUE(Hub().HeroProgressDataController->IsHaveCharacter(3));
  EXPECT_EQ(Unlocks(), unlocks + 1);
  EXPECT_EQ(Rewards->NewHeroGainIds(), std::vector<int>{3});
  std::vector<engine::Json> events = Events("reward_collect");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["earned_gold"], 200);
  // Cleared preferences offer chest 1 again: the service answers its first grant, nothing moves.
  Rewards->ClosePanel();
  PlayerPrefsManager::SetOpenGameEndChestCount(1);
  Rewards->EndGameChestRewardPanelOpen();
  Rewards->ChestOpen();
  ASSERT_TRUE(Settle());
  // Still 200 above the starting gold, not 400. The repeated claim is recognised although the
  // client's own counter was set back.
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), gold + 200);
  EXPECT_EQ(Unlocks(), unlocks + 1);
  EXPECT_TRUE(Rewards->NewHeroGainIds().empty());
  EXPECT_TRUE(Rewards->LastGrantReplayed());
  EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "the first grant again is not shown as new";
  EXPECT_EQ(Events("reward_collect").size(), 1u) << "nor reported again";
}

// A source and key that the service must turn down. The bundle is the same for each row, so only
// these two vary.
struct RefusedCase {
  std::string Name;
  RewardManager::RewardSource Source;
  std::string Key;
};

// RewardGrantTest is a plain fixture, so the parameter comes in through WithParamInterface beside
// it.
class RefusedGrantTest : public RewardGrantTest, public ::testing::WithParamInterface<RefusedCase> {};

// A grant the service does not check, or one not due, changes nothing and shows nothing.
TEST_P(RefusedGrantTest, ARefusedGrantChangesAndShowsNothing) {
  const RefusedCase& c = GetParam();
  const int gold = Bank().PlayerGold;
  // The whole stored record is kept, so a change to any of its fields would show and not just one
  // to the gold.
  const engine::Json stored = StoredBank();
  int refused = 0;
  int closed = 0;
  auto sub = RewardManager::OnRewardRefused.Subscribe(
      [&](RewardManager::RewardSource, const std::string&, int) { ++refused; });
  auto close = RewardManager::OnCloseRewardPanel.Subscribe([&] { ++closed; });
  // The bundle asks for 500000 gold and tokens of a hero not owned, so even a partial credit would
  // be noticed. The second argument asks for the reward panel, which makes the close event below
  // matter.
  Rewards->GainReward(Bundle({{RT::Gold, 500000, 500000, 0}, {RT::CharacterToken, 50, 50, 4}}), true, c.Source, c.Key);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Rewards->LastGrantPaid());
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(Rewards->IsRewardPanelOpen());
  EXPECT_EQ(closed, 1) << "the panel asked for closes at once, so the screens waiting for it go on";
  EXPECT_EQ(Bank().PlayerGold, gold);
  EXPECT_EQ(StoredBank(), stored);
  EXPECT_FALSE(Hub().HeroProgressDataController->IsHaveCharacter(4));
  EXPECT_TRUE(Events("reward_collect").empty());
}

// ChestNotDue fails because no hunt match has been played here, while the chest test above plays
// three first. UnseenMatch has the usual form of match id plus ":ENDGAME", but that match was
// never started. NoKey uses a source that can pay and is refused with an empty key.
INSTANTIATE_TEST_SUITE_P(Table, RefusedGrantTest,
                         ::testing::Values(RefusedCase{"QuestList", RewardManager::RewardSource::QUESTS, "q1"},
                                           RefusedCase{"Bestiary", RewardManager::RewardSource::BESTIARY, "b1"},
                                           RefusedCase{"Purchase", RewardManager::RewardSource::IAP, "p1"},
                                           RefusedCase{"ChestNotDue", RewardManager::RewardSource::CHEST, "1"},
                                           RefusedCase{"UnseenMatch", RewardManager::RewardSource::ENDGAME,
                                                       "never-started:ENDGAME"},
                                           RefusedCase{"NoKey", RewardManager::RewardSource::CHEST, ""}),
                         testsupport::RowName());

// The end of a hunt match: the service's tier for the rank, battle tokens spending energy.
TEST_F(RewardGrantTest, TheEndOfAHuntMatchPaysTheServicesTierOnce) {
  const std::string match = "hunt-" + engine::NewGuid();
  // The match is started and given its 90 s, but this test does not report its end; the grant is
  // paid all the same.
  ASSERT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
  AdvanceServiceClock(90);
  const PlayerBankData before = Bank();
  // The client's roll names the rank; what it rolled is not what the service pays.
  RewardManager::EndGameRoll roll;
  roll.TierFound = true;
  roll.Rank = 0;
  // The amounts are far above the tier's, so crediting the client's roll could not be mistaken for
  // the service's payment.
  roll.Bundle = Bundle({{RT::Gold, 100000, 100000, 0}, {RT::Trophy, 500, 500, 0}});
  Rewards->GainEndGameRewards(roll, false, match + ":ENDGAME");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Rewards->LastGrantPaid()) << Rewards->LastGrantStatus();
  // The service's 8 trophies arrive, not the 500 of the roll. The 3 battle tokens cost 3 energy,
  // so the two differences mirror each other.
  EXPECT_EQ(Bank().PlayerTrophies - before.PlayerTrophies, 8);
  EXPECT_EQ(Bank().BattleTokens - before.BattleTokens, 3);
  EXPECT_EQ(Bank().TokenBoost - before.TokenBoost, -3);
  // Gold is rolled by the service, so only its range is known.
  EXPECT_GE(Bank().PlayerGold - before.PlayerGold, 100);
  EXPECT_LE(Bank().PlayerGold - before.PlayerGold, 150);
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), Bank().PlayerGold);
  const PlayerBankData paid = Bank();
  // The same key is sent again. The stored bank is read this time, since it would show a second
  // payment even if the client had not re-read it.
  Rewards->GainEndGameRewards(roll, false, match + ":ENDGAME");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), paid.PlayerGold);
  EXPECT_EQ(StoredBank()["PlayerTrophies"].get<int>(), paid.PlayerTrophies);
}

// A reward the server granted is shown at its maximum and reported, never credited again; its
// hero counts only once the heroes record holds it.
TEST_F(RewardGrantTest, AServerGrantedRewardIsShownAndReportedOnly) {
  const int gold = Bank().PlayerGold;
  const int unlocks = Unlocks();
  // Gold from 10 to 40 is shown and reported as 40. Hero 9 is not in the heroes record, so its
  // tokens appear among the values but it is neither listed as new nor counted as an unlock.
  Rewards->AnimateResponseReward(Bundle({{RT::Gold, 10, 40, 0}, {RT::CharacterToken, 3, 3, 9}}),
                                 RewardManager::RewardSource::SP, 1);
  // No grant is started here, so there is no pending answer to wait for and draining the saves is
  // enough.
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(Rewards->GainRewardValues(), (std::vector<float>{40, 3}));
  EXPECT_TRUE(Rewards->NewHeroGainIds().empty());
  EXPECT_EQ(Unlocks(), unlocks);
  EXPECT_TRUE(Rewards->IsRewardPanelOpen());
  EXPECT_FALSE(Hub().HeroProgressDataController->IsHaveCharacter(9));
  EXPECT_EQ(Bank().PlayerGold, gold);
  std::vector<engine::Json> events = Events("reward_collect");
  ASSERT_EQ(events.size(), 1u);
  // The last argument of AnimateResponseReward, 1, comes back as the season pass id of the event.
  EXPECT_EQ(events[0]["seasonpass_premium_id"], 1);
  EXPECT_EQ(events[0]["earned_gold"], 40);
}

}  // namespace

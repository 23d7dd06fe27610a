#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "progression/RewardManager.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/USDCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/support/TestNames.h"

namespace {
using RT = Enums::RewardType;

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
    cloud::CloudServices::SetFunctionInstaller([](cloud::FunctionRegistry& r) {
      recordstest::InstallAll(r);
      InstallCallCounter(r);
    });
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(recordstest::PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
    ASSERT_TRUE(DrainSaves());
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
    engine::Random::InitState(11);
    Rewards = RewardManager::Ensure();
  }

  PlayerBankData& Bank() { return Hub().BankDataController->BankData.Data; }
  int Calls(const std::string& function) {
    cloud::FunctionResult r = Call("test_keyedCalls", {{"function", function}});
    EXPECT_TRUE(r.IsSuccess()) << r.Error;
    return r.IsSuccess() ? r.Reply.value("calls", -1) : -1;
  }
  // The server's bank record, as stored.
  engine::Json StoredBank() { return Stored("Player_Bank_Data").value(); }
  // Waits for the answer to the next batch call, and for the bank's re-read when it was accepted.
  bool Settle() {
    int bankEvents = 0;
    auto sub = CloudSaveController::OnPlayerBankCloudDataUpdated.Subscribe([&] { ++bankEvents; });
    std::string answer;
    if (!recordstest::PumpUntil([&] {
          int seen = 0;
          for (const engine::LogEntry& e : _log->Entries())
            if (e.Text.find("Bank Data Batch Updated") != std::string::npos && ++seen > _answers) answer = e.Text;
          return !answer.empty();
        }))
      return false;
    ++_answers;
    if (answer.find("True") != std::string::npos && !recordstest::PumpUntil([&] { return bankEvents > 0; }))
      return false;
    return DrainSaves();
  }
  std::vector<engine::Json> Events(const std::string& name) {
    std::vector<engine::Json> out;
    for (const engine::Json& l : Lines())
      if (l["name"] == name) out.push_back(l["params"]);
    return out;
  }

  RewardManager* Rewards = nullptr;
  std::unique_ptr<engine::LogCapture> _log = std::make_unique<engine::LogCapture>();
  int _answers = 0;
};

struct CounterCase {
  RT Type;
  std::function<int(const PlayerBankData&)> Field;
  const char* Member;
  // What the server keeps of the 20: the counters that gate claims rise only by a match's grant,
  // so a reward that names no match is refused and the local credit undone.
  int Kept = 20;
};
std::string CaseName(const CounterCase& c) { return c.Member; }

class BankCounterRuleTest : public RewardGrantTest, public ::testing::WithParamInterface<CounterCase> {};

// The panel shows the truncated roll; the bank and the server get the maximum.
TEST_P(BankCounterRuleTest, TheShownAmountIsRolledAndTheMaximumIsCredited) {
  const CounterCase& c = GetParam();
  const int before = c.Field(Bank());
  const int callsBefore = Calls("updateBankDataBatch");
  Rewards->GainReward(Bundle({{c.Type, 10, 20, 0}}), false, RewardManager::RewardSource::OTHER);
  ASSERT_EQ(Rewards->GainRewardValues().size(), 1u);
  const float shown = Rewards->GainRewardValues()[0];
  EXPECT_GE(shown, 10);
  EXPECT_LE(shown, 20);
  EXPECT_EQ(shown, static_cast<float>(static_cast<int>(shown))) << "a counter is shown as a whole number";
  EXPECT_EQ(c.Field(Bank()) - before, 20) << "credited locally before the server answers";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(c.Field(Bank()) - before, c.Kept) << "the server's record agrees after the reload";
  EXPECT_EQ(StoredBank()[c.Member].get<int>() - before, c.Kept);
  EXPECT_EQ(Calls("updateBankDataBatch") - callsBefore, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BankCounterRuleTest,
    ::testing::Values(
        CounterCase{RT::Gold, [](const PlayerBankData& b) { return b.PlayerGold; }, "PlayerGold"},
        CounterCase{RT::Diamond, [](const PlayerBankData& b) { return b.PlayerDiamond; }, "PlayerDiamond"},
        CounterCase{RT::Key, [](const PlayerBankData& b) { return b.PlayerKey; }, "PlayerKey"},
        CounterCase{RT::Trophy, [](const PlayerBankData& b) { return b.PlayerTrophies; }, "PlayerTrophies", 0},
        CounterCase{RT::BattleToken, [](const PlayerBankData& b) { return b.BattleTokens; }, "BattleTokens", 0},
        CounterCase{RT::TokenBoost, [](const PlayerBankData& b) { return b.TokenBoost; }, "TokenBoost"},
        CounterCase{RT::AdSkip, [](const PlayerBankData& b) { return b.AdSkip; }, "AdSkip"},
        CounterCase{RT::MegaCashWheel, [](const PlayerBankData& b) { return b.MegaCashWheel; }, "MegaCashWheel"},
        CounterCase{RT::PiggyWheel, [](const PlayerBankData& b) { return b.PiggyWheel; }, "PiggyWheel"}),
    testsupport::RowName());

TEST_F(RewardGrantTest, BattleTokensMoveTheActiveSeasonBeforeTheServerAnswers) {
  SingleSeasonData* season = Hub().SeasonPassProgressController->GetPlayerProgressData(-1);
  ASSERT_NE(season, nullptr);
  Rewards->GainReward(Bundle({{RT::BattleToken, 7, 7, 0}}), false, RewardManager::RewardSource::QUESTS);
  EXPECT_EQ(season->MaxProgress, Bank().BattleTokens);
}

// Many counters, dollars and tokens: still one batch call, and one analytics event summed from the
// maximum amounts.
TEST_F(RewardGrantTest, ABundleCostsOneBatchCallAndOneEvent) {
  const int callsBefore = Calls("updateBankDataBatch");
  const float usdBefore = Hub().USDDataController->USDData.Data;
  Rewards->GainReward(Bundle({{RT::Gold, 10, 20, 0},
                              {RT::Diamond, 3, 3, 0},
                              {RT::Key, 1, 2, 0},
                              {RT::USD, 0.1f, 0.5f, 0},
                              {RT::BattleToken, 4, 4, 0},
                              {RT::CharacterToken, 2, 6, 0}}),
                      false, RewardManager::RewardSource::BESTIARY);
  const float usdShown = Rewards->GainRewardValues()[3];
  EXPECT_GE(usdShown, 0.1f);
  EXPECT_LE(usdShown, 0.5f);
  ASSERT_TRUE(Settle());
  // A reward names no source of dollars the service holds: it pays none.
  EXPECT_NEAR(Hub().USDDataController->USDData.Data, usdBefore, 1e-6) << "no dollars without a source";
  EXPECT_EQ(Calls("updateBankDataBatch") - callsBefore, 1);
  std::vector<engine::Json> events = Events("reward_collect");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["feature_id"], 5);
  EXPECT_EQ(events[0]["earned_gold"], 20);
  EXPECT_EQ(events[0]["earned_gems"], 3);
  EXPECT_EQ(events[0]["earned_battle_token"], 4);
  EXPECT_EQ(events[0]["earned_hero_token"], 6);
  EXPECT_NEAR(events[0]["earned_cash"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(events[0]["seasonpass_premium_id"], -1);
}

struct HeroCase {
  std::string Name;
  bool Owned = false;
};

class HeroTokenRuleTest : public RewardGrantTest, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(HeroTokenRuleTest, TokensGetTheShownAmountAndANewHeroIsCountedOnce) {
  const int hero = 5;
  HeroesProgressCloudSaveDataController& heroes = *Hub().HeroProgressDataController;
  if (GetParam().Owned) {
    heroes.SetPlayerCharacterData("5", 1, -1);
    heroes.SetPlayerCharacterData("5", 0, 3);
  }
  const int tokensBefore = GetParam().Owned ? heroes.GetPlayerCharacterData("5").Token : 0;
  const int unlocksBefore = Hub().PlayerStatsController->PlayerStatsData.Data.UnlockedHero;
  Rewards->GainReward(Bundle({{RT::CharacterToken, 4, 9, hero}}), false, RewardManager::RewardSource::IAP);
  const int shown = static_cast<int>(Rewards->GainRewardValues()[0]);
  ASSERT_TRUE(heroes.IsHaveCharacter(hero));
  HeroProgress entry = heroes.GetPlayerCharacterData("5");
  EXPECT_EQ(entry.Token - tokensBefore, shown);
  EXPECT_EQ(entry.Level, GetParam().Owned ? 3 : 0);
  EXPECT_EQ(Hub().PlayerStatsController->PlayerStatsData.Data.UnlockedHero - unlocksBefore, GetParam().Owned ? 0 : 1);
  EXPECT_EQ(Rewards->NewHeroGainIds(), GetParam().Owned ? std::vector<int>{} : std::vector<int>{hero});
}

INSTANTIATE_TEST_SUITE_P(Table, HeroTokenRuleTest,
                         ::testing::Values(HeroCase{"NotOwned", false}, HeroCase{"Owned", true}),
                         testsupport::RowName());

// The server refuses a debit below zero: that entry alone goes back, the accepted one stays.
TEST_F(RewardGrantTest, ARefusedEntryOfTheBatchIsUndoneLocally) {
  const int gold = Bank().PlayerGold;
  const int keys = Bank().PlayerKey;
  Rewards->GainReward(Bundle({{RT::Gold, 50, 50, 0}, {RT::Key, -1000, -1000, 0}}), false,
                      RewardManager::RewardSource::OTHER);
  EXPECT_EQ(Bank().PlayerKey, keys - 1000);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Bank().PlayerKey, keys);
  EXPECT_EQ(Bank().PlayerGold, gold + 50);
  EXPECT_EQ(StoredBank()["PlayerKey"].get<int>(), keys);
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), gold + 50);
}

// A grant under one key (the end of one match) is applied once by the server, however often sent.
TEST_F(RewardGrantTest, AKeyedGrantSentTwiceIsCreditedOnce) {
  const int gold = Bank().PlayerGold;
  Rewards->GainReward(Bundle({{RT::Gold, 30, 30, 0}}), false, RewardManager::RewardSource::ENDGAME, "m7:ENDGAME");
  ASSERT_TRUE(Settle());
  Rewards->GainReward(Bundle({{RT::Gold, 30, 30, 0}}), false, RewardManager::RewardSource::ENDGAME, "m7:ENDGAME");
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(recordstest::PumpUntil([&] { return Bank().PlayerGold == gold + 30; }));
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), gold + 30);
}

TEST_F(RewardGrantTest, AnUnknownRewardTypeIsLoggedAndLeftOut) {
  engine::LogCapture capture;
  const int gold = Bank().PlayerGold;
  Rewards->GainReward(Bundle({{static_cast<RT>(42), 5, 5, 0}, {RT::Gold, 8, 8, 0}}), false,
                      RewardManager::RewardSource::OTHER);
  EXPECT_TRUE(capture.Contains("has the unknown type 42; not granted"));
  EXPECT_EQ(Bank().PlayerGold, gold + 8);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(StoredBank()["PlayerGold"].get<int>(), gold + 8);
}

// A random box is rolled anew at every grant from its remote table; its name is not carried over.
TEST_F(RewardGrantTest, ARandomBoxIsRolledAnewAtEveryGrant) {
  RandomlyChestData table;
  table.RewardContentType = Enums::RewardContentType::RegularBox;
  table.RandomlyRewardData = {{RT::Gold, 10, 500, false}, {RT::Key, 3, 3, false}};
  RemoteConfigDataManager::Instance()->RandomlyChestRemoteData.RandomlyRewardData = {table};
  SingleRewardContent box{{{RT::Diamond, 999, 999, 0}}, "BOX_REGULAR", Enums::RewardContentType::RegularBox};
  const int gold = Bank().PlayerGold;
  const int keys = Bank().PlayerKey;
  const int gems = Bank().PlayerDiamond;
  std::vector<float> shownGold;
  for (int i = 0; i < 2; ++i) {
    Rewards->GainReward(box, true, RewardManager::RewardSource::IAP);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Rewards->ShownReward().Name.empty());
    EXPECT_EQ(Rewards->ShownReward().RewardContentType, Enums::RewardContentType::RegularBox);
    ASSERT_EQ(Rewards->GainRewardValues().size(), 2u);
    shownGold.push_back(Rewards->GainRewardValues()[0]);
  }
  EXPECT_NE(shownGold[0], shownGold[1]) << "each grant rolls its own amounts";
  EXPECT_EQ(Bank().PlayerGold - gold, 1000) << "the box's gold line credits its maximum each time";
  EXPECT_EQ(Bank().PlayerKey - keys, 6);
  EXPECT_EQ(Bank().PlayerDiamond, gems) << "the configured entries are replaced by the roll";
}

TEST_F(RewardGrantTest, AnEmptyBundleSendsNoBatchButStillReports) {
  const int callsBefore = Calls("updateBankDataBatch");
  Rewards->GainReward(Bundle({}), false, RewardManager::RewardSource::QUESTS);
  EXPECT_EQ(Calls("updateBankDataBatch"), callsBefore);
  std::vector<engine::Json> events = Events("reward_collect");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["earned_gold"], 0);
}

// A reward the server granted is shown at its maximum and reported, never credited again.
TEST_F(RewardGrantTest, AServerGrantedRewardIsShownAndReportedOnly) {
  const int gold = Bank().PlayerGold;
  const int callsBefore = Calls("updateBankDataBatch");
  const int unlocks = Hub().PlayerStatsController->PlayerStatsData.Data.UnlockedHero;
  Rewards->AnimateResponseReward(Bundle({{RT::Gold, 10, 40, 0}, {RT::CharacterToken, 3, 3, 9}}),
                                 RewardManager::RewardSource::SP, 1);
  ASSERT_TRUE(DrainSaves());
  EXPECT_EQ(Rewards->GainRewardValues(), (std::vector<float>{40, 3}));
  EXPECT_EQ(Rewards->NewHeroGainIds(), std::vector<int>{9});
  EXPECT_EQ(Hub().PlayerStatsController->PlayerStatsData.Data.UnlockedHero, unlocks + 1);
  EXPECT_TRUE(Rewards->IsRewardPanelOpen());
  EXPECT_FALSE(Hub().HeroProgressDataController->IsHaveCharacter(9));
  EXPECT_EQ(Bank().PlayerGold, gold);
  EXPECT_EQ(Calls("updateBankDataBatch"), callsBefore);
  std::vector<engine::Json> events = Events("reward_collect");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["seasonpass_premium_id"], 1);
  EXPECT_EQ(events[0]["earned_gold"], 40);
}

}  // namespace

// Grants the service decides, against the real cloud-server program with the authored content and
// its testing clock: a forging client gains nothing (a bare bank credit, an early chest, a forged
// tier, hero tokens by a heroes save, a replayed key, a second season-end payout, a skipped
// battle-token reset), while an honest one gets what its source allows, once, each change
// ledgered. A missing program fails.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "common/SingleReward.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerRefreshData.h"
#include "server/RewardGrantFunctions.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;
using Values = std::map<std::string, double>;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int StatusOf(const cloud::FunctionResult& r) {
  return r.Reply.is_object() && r.Reply.contains("status") && r.Reply["status"].is_number_integer()
             ? r.Reply["status"].get<int>()
             : r.Status;
}

class RewardGrantServerTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath(),
                                                    std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    AdvanceServiceClock = [this, port = _process->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
      _advanced += seconds;
    };
    engine::Settings::Set("cloud.url", _process->Url());
    ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  // Bank counters, dollars and each hero's tokens as the program stores them.
  Values Held() {
    Values h;
    auto all = StoredRecords();
    if (auto bank = engine::json::Parse(all[CloudDataConstants::CS_PlayerBankData]); bank && bank->is_object())
      for (auto& [k, v] : bank->items())
        if (v.is_number() && v.get<double>() != 0) h["bank." + k] = v.get<double>();
    if (auto usd = engine::json::Parse(all[CloudDataConstants::CS_PlayerUSDData]); usd && usd->is_number())
      if (usd->get<double>() != 0) h["usd"] = usd->get<double>();
    if (auto heroes = engine::json::Parse(all[CloudDataConstants::CS_PlayerCharacterData]); heroes)
      for (auto& hero : (*heroes)["CharacterProgressDatas"]) h["hero." + hero["ID"].get<std::string>()] = hero["Token"];
    return h;
  }
  // The ledger's rows summed per balance and its row count.
  std::pair<Values, int> Ledger() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    auto st =
        db.Prepare("SELECT balance, SUM(delta_micros), COUNT(*) FROM ledger WHERE player_id = ?1 GROUP BY balance");
    st.Bind(1, _player);
    Values sums;
    int rows = 0;
    while (st.Step()) {
      std::string name = st.Text(0);
      const std::string bank = std::string(CloudDataConstants::CS_PlayerBankData) + ".";
      if (name.rfind(bank, 0) == 0) name = "bank." + name.substr(bank.size());
      if (name == CloudDataConstants::CS_PlayerUSDData) name = "usd";
      if (st.Int(1) != 0) sums[name] = static_cast<double>(st.Int(1)) / 1e6;
      rows += static_cast<int>(st.Int(2));
    }
    return {sums, rows};
  }
  Values BankOnly(Values v) {
    std::erase_if(v, [](const auto& kv) { return kv.first.rfind("bank.", 0) != 0 && kv.first != "usd"; });
    return v;
  }
  int64_t StoredVersion(const std::string& key) {
    auto read = Await(cloud::CloudSave::Load({key}));
    return read.Versions.count(key) ? read.Versions[key] : 0;
  }
  cloud::FunctionResult Grant(const std::string& source, const std::string& key, engine::Json extra = {}) {
    engine::Json args = extra.is_object() ? extra : engine::Json::object();
    args["source"] = source;
    args["key"] = key;
    return Call("grantReward", args);
  }
  std::vector<SingleReward> Rewards(const cloud::FunctionResult& r) {
    std::vector<SingleReward> out;
    EXPECT_TRUE(r.Reply.contains("rewards") && engine::json::ReadValue(r.Reply["rewards"], out)) << r.Reply.dump();
    return out;
  }
  // What a list of credited rewards moves, by the keys of Held().
  static Values Moved(const std::vector<SingleReward>& rewards) {
    static const std::map<int, std::string> kBank = {{0, "PlayerGold"},   {1, "PlayerDiamond"},  {2, "PlayerKey"},
                                                     {4, "BattleTokens"}, {5, "PlayerTrophies"}, {6, "TokenBoost"},
                                                     {9, "AdSkip"},       {10, "MegaCashWheel"}, {12, "PiggyWheel"}};
    Values moved;
    for (const SingleReward& r : rewards) {
      int type = static_cast<int>(r.RewardType);
      if (type == 7) moved["usd"] += r.MaxAmount;
      if (type == 3) moved["hero." + std::to_string(r.RewardID)] += r.MaxAmount;
      if (kBank.count(type)) moved["bank." + kBank.at(type)] += r.MaxAmount;
    }
    return moved;
  }
  static Values Difference(const Values& before, const Values& after) {
    Values d;
    for (auto& [k, v] : after)
      if (double x = v - (before.count(k) ? before.at(k) : 0); x != 0) d[k] = x;
    for (auto& [k, v] : before)
      if (!after.count(k) && v != 0) d[k] = -v;
    return d;
  }
  // A hunt match the service sees start and last its 90 s.
  std::string HuntMatch() {
    const std::string match = "hunt-" + engine::NewGuid();
    EXPECT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    AdvanceServiceClock(90);
    EXPECT_TRUE(Call("matchEnded", {{"matchId", match}, {"won", false}}).IsSuccess());
    return match;
  }
  // A grant that pays: its reply lists what moved, exactly; its replay moves nothing.
  std::vector<SingleReward> GrantAndCheck(const std::string& source, const std::string& key, engine::Json extra = {}) {
    SCOPED_TRACE(source + " " + key);
    Values before = Held();
    auto r = Grant(source, key, extra);
    EXPECT_EQ(StatusOf(r), 200) << r.Reply.dump();
    std::vector<SingleReward> rewards = Rewards(r);
    EXPECT_FALSE(rewards.empty());
    Values after = Held();
    EXPECT_EQ(Difference(before, after), Moved(rewards));
    auto again = Grant(source, key, extra);
    EXPECT_EQ(StatusOf(again), 200) << "a replay answers the first grant";
    EXPECT_EQ(Held(), after) << "a replay moves nothing";
    return rewards;
  }
  void ExpectNothingMoves(const std::function<void()>& attack) {
    Values before = Held();
    auto ledger = Ledger();
    attack();
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(Ledger(), ledger);
  }
  // Seconds from the program's clock (now, as the test sees it, plus what was advanced) to a date.
  double SecondsUntil(const char* date) {
    // The program's clock is the machine's (this process runs on a pinned one) plus what was advanced.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return static_cast<double>(engine::DateTime::Parse(date)->UnixSeconds()) - now - _advanced;
  }

  std::unique_ptr<CloudServerProcess> _process;
  std::string _player;
  double _advanced = 0;
};

TEST_F(RewardGrantServerTest, ABareCreditOrASourceTheServiceDoesNotCheckPaysNothing) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());  // the new player's bank
  ExpectNothingMoves([&] {
    engine::Json data = engine::Json::array({{{"Field", 0}, {"Amount", 500000}}, {{"Field", 1}, {"Amount", 900}}});
    auto r = Call("updateBankDataBatch", {{"Count", 2}, {"Data", data.dump()}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess());
    EXPECT_FALSE(r.Reply.value("status", true)) << r.Reply.dump();
    auto energy = Call("updateBankData", {{"amount", 50}, {"field", 6}, {"requestId", engine::NewGuid()}});
    EXPECT_EQ(energy.Reply, engine::Json(false));
    for (const char* source : {"QUESTS", "BESTIARY", "IAP", "OTHER", "ANYTHING"}) {
      auto g = Grant(source, "1", {{"rewards", engine::Json::array({{{"RewardType", 0}, {"MaxAmount", 1e6}}})}});
      EXPECT_NE(StatusOf(g), 200) << source;
      EXPECT_TRUE(g.Reply["rewards"].empty()) << source;
    }
  });
}

TEST_F(RewardGrantServerTest, HeroTokensNeverComeByAHeroesSave) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  auto save = [&](const engine::Json& heroes) {
    auto version = StoredVersion(CloudDataConstants::CS_PlayerCharacterData);
    return Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerCharacterData},
                                   {"SaveDataValue", heroes},
                                   {"SaveDataVersion", version}});
  };
  ASSERT_TRUE(save({{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", 0}, {"Token", 1}}}}}).IsSuccess());
  Values first = Held();
  ASSERT_EQ(first["hero.0"], 1);
  // More tokens, a level and a hero the service never granted: none is kept (levels move only by
  // the keyed upgrade).
  ASSERT_TRUE(save({{"CharacterProgressDatas",
                     {{{"ID", "0"}, {"Level", 2}, {"Token", 999}}, {{"ID", "4"}, {"Level", 0}, {"Token", 50}}}}})
                  .IsSuccess());
  EXPECT_EQ(Held(), first);
  auto stored = Stored(CloudDataConstants::CS_PlayerCharacterData);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["CharacterProgressDatas"].size(), 1u);
  EXPECT_EQ((*stored)["CharacterProgressDatas"][0]["Level"], 0);
}

TEST_F(RewardGrantServerTest, AChestPaysOnceItsHuntMatchesWereSeenAndOnlyOnce) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  for (int i = 0; i < 2; ++i) HuntMatch();
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("CHEST", "1")), 403) << "two hunt matches, three needed"; });
  HuntMatch();
  auto status = Call("rewardStatus", engine::Json::object());
  EXPECT_EQ(status.Reply.value("huntMatches", -1), 3);
  EXPECT_EQ(status.Reply.value("nextChestAt", -1), 3);
  // Chest 1 is the design's first chest: its gold, diamonds and hero 3's tokens.
  std::vector<SingleReward> first = GrantAndCheck("CHEST", "1");
  Values moved = Moved(first);
  EXPECT_EQ(moved["bank.PlayerGold"], 200);
  EXPECT_EQ(moved["bank.PlayerDiamond"], 10);
  EXPECT_EQ(moved["hero.3"], 10);
  EXPECT_EQ(Call("rewardStatus", engine::Json::object()).Reply.value("chestsOpened", -1), 1);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("CHEST", "2")), 403) << "chest 2 needs six hunt matches"; });
  for (int i = 0; i < 3; ++i) HuntMatch();
  // A later chest is the service's roll of its box table.
  GrantAndCheck("CHEST", "2");
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held())) << "every balance change has its ledger row";
}

TEST_F(RewardGrantServerTest, TheEndOfAMatchPaysTheServicesTierForItsOwnMatchOnce) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("ENDGAME", "never-started", {{"rank", 0}})), 404); });
  const std::string match = "hunt-" + engine::NewGuid();
  ASSERT_TRUE(Call("matchStarted", {{"matchId", match}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("ENDGAME", match, {{"rank", 0}})), 425) << "ended too soon"; });
  AdvanceServiceClock(90);
  // The first tier's rank 1: 8 trophies, 3 battle tokens (spending 3 energy), 100 to 150 gold.
  std::vector<SingleReward> paid = GrantAndCheck("ENDGAME", match, {{"rank", 0}});
  Values moved = Moved(paid);
  EXPECT_EQ(moved["bank.PlayerTrophies"], 8);
  EXPECT_EQ(moved["bank.BattleTokens"], 3);
  EXPECT_EQ(moved["bank.TokenBoost"], -3);
  EXPECT_GE(moved["bank.PlayerGold"], 100);
  EXPECT_LE(moved["bank.PlayerGold"], 150);
  // Another rank or more trophies for the same match: the key paid already.
  ExpectNothingMoves([&] { Grant("ENDGAME", match, {{"rank", 0}, {"trophies", 5000}}); });
  // A mode without tiers names its counters; more than its rule grants is not paid.
  const std::string survive = "survive-" + engine::NewGuid();
  ASSERT_TRUE(Call("matchStarted", {{"matchId", survive}, {"mode", 2}, {"gameMode", 5}}).IsSuccess());
  AdvanceServiceClock(600);
  auto forged = Grant("ENDGAME", survive, {{"trophies", 100000}, {"battleTokens", 100000}});
  EXPECT_EQ(StatusOf(forged), 200);
  EXPECT_TRUE(Rewards(forged).empty()) << forged.Reply.dump();
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

TEST_F(RewardGrantServerTest, EnergyRefillsThirtyAWholeHourAndNeverCountsAnHourTwice) {
  auto refill = [&] {
    auto r = Call("refillEnergy", engine::Json::object());
    EXPECT_TRUE(r.IsSuccess()) << r.Error;
    return r.Reply;
  };
  EXPECT_EQ(refill()["energy"], 200);
  ASSERT_EQ(Call("updateBankData", {{"amount", -80}, {"field", 6}, {"requestId", engine::NewGuid()}}).Reply, true);
  EXPECT_EQ(refill()["energy"], 120);
  AdvanceServiceClock(2.5 * 3600);
  auto after = refill();
  EXPECT_EQ(after["energy"], 180);
  EXPECT_EQ(after["nextRefillSeconds"], 1800) << "the mark moved by the two hours counted";
  EXPECT_EQ(refill()["energy"], 180) << "a second check at once adds nothing";
  AdvanceServiceClock(1800);
  EXPECT_EQ(refill()["energy"], 200);
  AdvanceServiceClock(10 * 3600);
  EXPECT_EQ(refill()["energy"], 200) << "never above the maximum";
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

TEST_F(RewardGrantServerTest, TheSeasonChangeResetsBattleTokensOnceAndPaysTheEndedSeasonOnce) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  EarnCounters(0, 12);
  Values earned = Held();
  ASSERT_EQ(earned["bank.BattleTokens"], 12);
  // While season 1 runs nothing of it pays out, and season 2 cannot start.
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Grant("SP", "1/0")), 425) << "season 1 has not ended";
    EXPECT_EQ(StatusOf(Call("startNewSeason", {{"seasonId", "2"}})), 423);
  });
  // A claimed tier of season 1 stays claimed through the payout.
  ASSERT_EQ(StatusOf(Call("claimSeasonPass", {{"level", "1"}, {"trackIndex", "0"}, {"seasonId", "1"}})), 200);
  // A forged pass record naming season 2 does not skip its reset.
  auto version = StoredVersion(CloudDataConstants::CS_SeasonPassRoadData);
  auto pass = Stored(CloudDataConstants::CS_SeasonPassRoadData).value();
  pass["Progress"].push_back({{"seasonId", 2}, {"MaxProgress", 12}, {"SeasonData", engine::Json::array()}});
  ASSERT_TRUE(Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_SeasonPassRoadData},
                                      {"SaveDataValue", pass},
                                      {"SaveDataVersion", version}})
                  .IsSuccess());
  AdvanceServiceClock(SecondsUntil("2027-01-02"));
  auto start = Call("startNewSeason", {{"seasonId", "2"}});
  ASSERT_EQ(StatusOf(start), 200) << start.Reply.dump();
  EXPECT_EQ(Held()["bank.BattleTokens"], 0) << "reset to season 2's first free threshold";
  EarnCounters(0, 3);
  EXPECT_EQ(StatusOf(Call("startNewSeason", {{"seasonId", "2"}})), 200);
  EXPECT_EQ(Held()["bank.BattleTokens"], 3) << "the reset is once per season";
  // Season 1's payout: every tier but the claimed one, reached or not, once per track.
  std::vector<SingleReward> free = GrantAndCheck("SP", "1/0");
  auto config = engine::json::Parse(ReadText(engine::Application::ContentPath() / "remote_config" / "testing.json"));
  ASSERT_TRUE(config);
  const size_t steps = (*config)["SeasonPassData"]["SeasonData"][0]["PathRewards"].size();
  EXPECT_GE(free.size(), steps - 1);
  auto flags = Stored(CloudDataConstants::CS_SeasonPassRoadData).value();
  for (auto& season : flags["Progress"])
    if (season["seasonId"] == 1)
      for (auto& track : season["SeasonData"])
        if (track["TrackId"] == 0)
          for (auto& f : track["Progress"]) EXPECT_TRUE(f.get<bool>()) << "the payout set its flags";
  // The same season again under a fresh request, or season 2 before it ends: nothing.
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Call("grantReward", {{"source", "SP"}, {"key", "1/0"}, {"requestId", engine::NewGuid()}})), 200);
    EXPECT_EQ(StatusOf(Grant("SP", "2/0")), 425);
  });
  GrantAndCheck("SP", "1/1");
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

// The design's hunt list pays its finished-matches quest once the service saw the matches; a daily
// list pays only its stored period's quests, each the pool's: a forged list pays nothing.
TEST_F(RewardGrantServerTest, AQuestPaysFromTheServicesOwnCopyOfItsList) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  const engine::Json huntQuest = {{"list", 4}, {"quest", 0}};  // GameFinish,Hunt: 3 matches, 300 gold
  for (int i = 0; i < 2; ++i) HuntMatch();
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("QUESTS", "4//0", huntQuest)), 403) << "two of three"; });
  HuntMatch();
  EXPECT_EQ(Moved(GrantAndCheck("QUESTS", "4//0", huntQuest))["bank.PlayerGold"], 300);

  auto store = [&](const engine::Json& infos) {
    engine::Json list = {{"QuestSaveType", 1}, {"QuestInfos", infos}, {"RewardJson", ""}};
    engine::Json entry = {
        {"RefreshSaveData", list.dump()}, {"RefreshTime", ""}, {"Recurrence", 1}, {"RefreshCount", 0}};
    ASSERT_TRUE(Call("SetRefreshTime", {{"RefreshType", 2}, {"RefreshData", entry.dump()}}).IsSuccess());
  };
  auto period = [&] {
    PlayerRefreshData refresh;
    EXPECT_TRUE(engine::json::ReadValue(Stored(CloudDataConstants::CS_PlayerRefreshData).value(), refresh));
    for (const CS_RefreshData& e : refresh.QuestRefreshData)
      if (e.Recurrence == Enums::Recurrence::Daily) return e.RefreshTime.value_or("");
    return std::string();
  };
  const engine::Json forged =
      engine::Json::array({{{"DescriptionKey", "QUEST_DAILY_FINISH"},
                            {"QuestType", 1},
                            {"RequiredAmount", 1},
                            {"Conditionals", "GameFinish"},
                            {"Reward", {{"RewardType", 0}, {"MinAmount", 1e6}, {"MaxAmount", 1e6}}}}});
  store(forged);
  HuntMatch();
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Grant("QUESTS", "forged", {{"list", 1}, {"period", period()}, {"quest", 0}})), 403);
  });
  // The pool's own quest: 3 finished matches since the list's period began.
  auto config = engine::json::Parse(ReadText(engine::Application::ContentPath() / "design" / "quests.json"));
  ASSERT_TRUE(config);
  store(engine::Json::array({(*config)["RandomQuestData"]["QuestInfos"][0]}));
  const engine::Json daily = {{"list", 1}, {"period", period()}, {"quest", 0}};
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("QUESTS", "daily-early", daily)), 403); });
  for (int i = 0; i < 3; ++i) HuntMatch();
  GrantAndCheck("QUESTS", "daily", daily);
  // The same quest under another key: paid already.
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("QUESTS", "daily-again", daily)), 409); });
  // A period that is over pays nothing.
  AdvanceServiceClock(86400);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("QUESTS", "daily-late", daily)), 410); });
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

// A general-list milestone pays in order, once, while the targets claimed stay within the kills the
// "sessionStats" lines reported; a forged bestiary record counts for nothing.
// A trophy-road step by grant: only against the trophies the service granted for the matches it
// saw, each step once and after the steps before it, and never a step "claimTrophyRoad" paid.
TEST_F(RewardGrantServerTest, ATrophyRoadStepPaysOnceInOrderAgainstTheTrophiesOfTheMatchesSeen) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "0")), 403) << "no match granted a trophy"; });
  EarnCounters(25, 0);
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "1")), 409) << "step 0 comes first";
    EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "step")), 400);
    EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "999")), 404);
  });
  std::vector<SingleReward> first = GrantAndCheck("TROPHYROAD", "0");
  EXPECT_EQ(Moved(first)["bank.PlayerGold"], 100) << "the road's first step";
  ExpectNothingMoves([&] {
    auto again = Grant("TROPHYROAD", "0");
    EXPECT_EQ(Moved(Rewards(again)), Moved(first)) << "a replayed key gets the first answer";
    EXPECT_EQ(StatusOf(Call("claimTrophyRoad", {{"level", "0"}})), 409) << "nor does the claim pay it again";
    EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "2")), 409) << "step 1 comes first";
  });
  EXPECT_EQ(StatusOf(Call("claimTrophyRoad", {{"level", "1"}})), 200);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "1")), 409) << "the claim paid step 1"; });
  GrantAndCheck("TROPHYROAD", "2");
  ExpectNothingMoves(
      [&] { EXPECT_EQ(StatusOf(Grant("TROPHYROAD", "3")), 403) << "35 trophies needed, the matches granted 25"; });
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held())) << "every balance change has its ledger row";
}

TEST_F(RewardGrantServerTest, ABestiaryMilestonePaysWithinTheKillsTheServiceWasTold) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  auto stats = [&](int kills) {
    const std::string line = engine::NewGuid() + ",0,10,5," + std::to_string(kills) + ",0,100,1,2";
    ASSERT_TRUE(Call("sessionStats", {{"sessionData", line}}).IsSuccess());
  };
  auto milestone = [](int species, int m) { return engine::Json{{"list", 0}, {"species", species}, {"milestone", m}}; };
  stats(20);
  ASSERT_TRUE(Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerBestiaryData},
                                      {"SaveDataValue", engine::json::Parse(R"({"BestiaryGeneralData":[
                                         {"HuntCount":9999,"ClaimCount":0,"EnemyType":0},
                                         {"HuntCount":9999,"ClaimCount":0,"EnemyType":1}],
                                         "BestiaryDailyData":[],"BestiaryWeeklyData":[]})")
                                                            .value()},
                                      {"SaveDataVersion", StoredVersion(CloudDataConstants::CS_PlayerBestiaryData)}})
                  .IsSuccess());
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "a", milestone(0, 0))), 403) << "25 kills needed, 20 reported";
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "b", milestone(0, 1))), 409) << "milestone 0 comes first";
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "c", milestone(99, 0))), 404);
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "d", {{"list", 1}, {"species", 0}, {"milestone", 0}})), 404)
        << "no daily list is stored";
  });
  stats(10);
  EXPECT_EQ(Moved(GrantAndCheck("BESTIARY", "e", milestone(0, 0)))["bank.PlayerGold"], 150);
  ExpectNothingMoves([&] {
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "f", milestone(0, 0))), 409) << "paid already";
    EXPECT_EQ(StatusOf(Grant("BESTIARY", "g", milestone(1, 0))), 403) << "50 kills for both, 30 reported";
  });
  stats(20);
  GrantAndCheck("BESTIARY", "h", milestone(1, 0));
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

// A daily bestiary list pays only as stored for its running period and fitting the rules (3 or 4
// tasks, 3 milestones at 20 x k kills for 5 x k diamonds), once its tab is open by the trophies the
// matches granted; each species' milestones in order, within the kills reported in the last day,
// at most the rules' most milestones a day. A forged list, an early claim or a period started
// again pays nothing more.
TEST_F(RewardGrantServerTest, ADailyBestiaryListPaysOnlyAsStoredFittingTheRulesWithinTheKillsReported) {
  ASSERT_TRUE(Call("refillEnergy", engine::Json::object()).IsSuccess());
  auto stats = [&](int kills) {
    const std::string line = engine::NewGuid() + ",0,10,5," + std::to_string(kills) + ",0,100,1,2";
    ASSERT_TRUE(Call("sessionStats", {{"sessionData", line}}).IsSuccess());
  };
  struct Rules {
    int Stars = 3, Hunt = 20, Gift = 5, RewardType = 1;
  };
  auto tasks = [](std::vector<int> species, Rules r) {
    engine::Json list = engine::Json::array();
    for (int s : species) {
      engine::Json task = {{"EnemyType", s}, {"HuntCount", engine::Json::array()}, {"Rewards", engine::Json::array()}};
      for (int k = 1; k <= r.Stars; ++k) {
        task["HuntCount"].push_back(r.Hunt * k);
        task["Rewards"].push_back(
            {{"RewardType", r.RewardType}, {"MinAmount", r.Gift * k}, {"MaxAmount", r.Gift * k}, {"RewardID", 0}});
      }
      list.push_back(task);
    }
    return list;
  };
  auto store = [&](const engine::Json& list) {
    AdvanceServiceClock(1);  // a period is named by its start to the second
    engine::Json entry = {
        {"RefreshSaveData", list.dump()}, {"RefreshTime", ""}, {"Recurrence", 1}, {"RefreshCount", 0}};
    ASSERT_TRUE(Call("SetRefreshTime", {{"RefreshType", 1}, {"RefreshData", entry.dump()}}).IsSuccess());
  };
  auto period = [&] {
    PlayerRefreshData refresh;
    EXPECT_TRUE(engine::json::ReadValue(Stored(CloudDataConstants::CS_PlayerRefreshData).value(), refresh));
    for (const CS_RefreshData& e : refresh.BestiaryRefreshData)
      if (e.Recurrence == Enums::Recurrence::Daily) return e.RefreshTime.value_or("");
    return std::string();
  };
  auto claim = [&](const std::string& p, int species, int m, int list = 1) {
    return Grant("BESTIARY", std::to_string(list) + "/" + p + "/" + std::to_string(species) + "/" + std::to_string(m),
                 {{"list", list}, {"period", p}, {"species", species}, {"milestone", m}});
  };
  auto claimAndCheck = [&](const std::string& p, int species, int m) {
    return Moved(GrantAndCheck("BESTIARY", "1/" + p + "/" + std::to_string(species) + "/" + std::to_string(m),
                               {{"list", 1}, {"period", p}, {"species", species}, {"milestone", m}}));
  };
  store(tasks({0, 1, 2}, {}));
  const std::string first = period();
  stats(50);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(claim(first, 0, 0)), 403) << "the tab opens at 20 trophies"; });
  EarnCounters(20, 0);
  EXPECT_EQ(claimAndCheck(first, 0, 0)["bank.PlayerDiamond"], 5);
  ExpectNothingMoves([&] {
    EXPECT_EQ(
        StatusOf(Grant("BESTIARY", "another-key", {{"list", 1}, {"period", first}, {"species", 0}, {"milestone", 0}})),
        409)
        << "paid already";
    EXPECT_EQ(StatusOf(claim(first, 0, 2)), 409) << "milestone 1 comes first";
    EXPECT_EQ(StatusOf(claim(first, 7, 0)), 404) << "the list has no such task";
    EXPECT_EQ(StatusOf(claim(first, 0, 1)), 403) << "20 and 40 kills claimed, 50 reported";
    EXPECT_EQ(StatusOf(claim("2026-01-01T00:00:00Z", 1, 0)), 409) << "not the stored period";
    EXPECT_EQ(StatusOf(claim(first, 1, 0, 2)), 404) << "no weekly list is stored";
  });
  stats(30);
  EXPECT_EQ(claimAndCheck(first, 0, 1)["bank.PlayerDiamond"], 10);
  // Stored again, the list starts a new period; the kills claimed in the old one still count.
  store(tasks({0, 1, 2}, {}));
  const std::string second = period();
  ASSERT_NE(second, first);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(claim(first, 1, 0)), 409) << "the old period"; });
  claimAndCheck(second, 0, 0);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(claim(second, 1, 0)), 403) << "100 kills claimed today, 80 reported"; });

  stats(2000);
  struct Forged {
    std::string Name;
    engine::Json List;
  };
  const std::vector<Forged> forged = {
      {"GiftsAboveTheRules", tasks({0, 1, 2}, {3, 20, 500, 1})},
      {"TargetsBelowTheRules", tasks({0, 1, 2}, {3, 1, 5, 1})},
      {"GoldForDiamonds", tasks({0, 1, 2}, {3, 20, 5, 0})},
      {"TooFewTasks", tasks({0, 1}, {})},
      {"TooManyTasks", tasks({0, 1, 2, 3, 4}, {})},
      {"TooFewMilestones", tasks({0, 1, 2}, {2, 20, 5, 1})},
      {"UnknownSpecies", tasks({0, 1, 99}, {})},
  };
  for (const Forged& f : forged) {
    SCOPED_TRACE(f.Name);
    store(f.List);
    ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(claim(period(), 0, 0)), 403); });
  }
  // At most 4 tasks of 3 milestones a day, the three paid above among them.
  store(tasks({0, 1, 2, 3}, {}));
  const std::string third = period();
  std::vector<int> statuses;
  for (int species = 0; species < 4; ++species)
    for (int m = 0; m < 3; ++m) statuses.push_back(StatusOf(claim(third, species, m)));
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 200, 200, 200, 200, 429, 409, 409}))
      << "the tenth is over the day's twelve; the last two wait for it";
  AdvanceServiceClock(86400);
  ExpectNothingMoves([&] { EXPECT_EQ(StatusOf(claim(third, 3, 0)), 410) << "the period is over"; });
  auto [sums, rows] = Ledger();
  EXPECT_EQ(sums, BankOnly(Held()));
}

}  // namespace

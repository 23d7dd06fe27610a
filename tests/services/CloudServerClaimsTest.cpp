// Every step of the trophy road and of both season-pass tracks claimed in order against the real
// cloud-server program with the authored content: each grant says what it credited (box steps
// rolled by the service, hero tokens naming the hero the service chose) and the balances move by
// exactly that; no "Claimed" credits nothing; a replay pays nothing. A box step whose table is
// empty is refused and stays claimable until the configuration is mended. A missing program fails.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "common/SingleReward.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// What the claims can move: the bank's counters, the dollars and each hero's tokens.
struct Holdings {
  std::map<std::string, double> Values;
  double operator[](const std::string& k) const {
    auto it = Values.find(k);
    return it == Values.end() ? 0 : it->second;
  }
};

class CloudServerClaimsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    ASSERT_TRUE(std::filesystem::exists(testsupport::CloudServerProgram()))
        << "cloud-server was not built: " << testsupport::CloudServerProgram();
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  void Start(const std::filesystem::path& content, bool newPlayer) {
    cloud::CloudServices::Shutdown();
    _process.reset();
    _process = std::make_unique<CloudServerProcess>(testsupport::CloudServerProgram(), _root / "server", content,
                                                    std::vector<std::string>{"--testing-clock"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    AdvanceServiceClock = [port = _process->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
    };
    engine::Settings::Set("cloud.url", _process->Url());
    ASSERT_TRUE(Await(cloud::CloudServices::Initialize({"testing"})).Ok);
    if (newPlayer) cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
  void AddToBank(Enums::RewardType type, int amount) {
    if (type == Enums::RewardType::Trophy || type == Enums::RewardType::BattleToken)
      return EarnCounters(type == Enums::RewardType::Trophy ? amount : 0,
                          type == Enums::RewardType::BattleToken ? amount : 0);
    auto r = Call("updateBankData",
                  {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Status << " " << r.Reply.dump();
  }
  Holdings Hold() {
    Holdings h;
    auto all = StoredRecords();
    if (auto bank = engine::json::Parse(all[CloudDataConstants::CS_PlayerBankData]); bank && bank->is_object())
      for (auto& [k, v] : bank->items())
        if (v.is_number()) h.Values["bank." + k] = v.get<double>();
    if (auto usd = engine::json::Parse(all[CloudDataConstants::CS_PlayerUSDData]); usd && usd->is_number())
      h.Values["usd"] = usd->get<double>();
    if (auto heroes = engine::json::Parse(all[CloudDataConstants::CS_PlayerCharacterData]); heroes)
      for (auto& hero : (*heroes)["CharacterProgressDatas"])
        h.Values["hero." + hero["ID"].get<std::string>()] = hero["Token"].get<double>();
    return h;
  }
  // What the reply's rewards should have moved, by the same keys.
  static std::map<std::string, double> Expected(const std::vector<SingleReward>& rewards) {
    static const std::map<int, std::string> kBank = {{0, "PlayerGold"},   {1, "PlayerDiamond"},  {2, "PlayerKey"},
                                                     {4, "BattleTokens"}, {5, "PlayerTrophies"}, {6, "TokenBoost"},
                                                     {9, "AdSkip"},       {10, "MegaCashWheel"}, {12, "PiggyWheel"}};
    std::map<std::string, double> moved;
    for (const SingleReward& r : rewards) {
      int type = static_cast<int>(r.RewardType);
      if (type == 7)
        moved["usd"] += r.MaxAmount;
      else if (type == 3)
        moved["hero." + std::to_string(r.RewardID)] += r.MaxAmount;
      else if (kBank.count(type))
        moved["bank." + kBank.at(type)] += r.MaxAmount;
    }
    return moved;
  }
  // Claims one step and holds the balances against the reply; then replays it.
  void ClaimAndCheck(const std::string& function, const engine::Json& args, const std::string& what) {
    SCOPED_TRACE(what);
    Holdings before = Hold();
    auto r = Call(function, args);
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
    ASSERT_EQ(r.Reply.value("status", 0), 200) << r.Reply.dump();
    std::vector<SingleReward> rewards;
    ASSERT_TRUE(r.Reply.contains("rewards") && engine::json::ReadValue(r.Reply["rewards"], rewards)) << r.Reply.dump();
    EXPECT_FALSE(rewards.empty()) << "\"Claimed\" with nothing credited";
    for (const SingleReward& reward : rewards) {
      EXPECT_GT(reward.MaxAmount, 0);
      if (reward.RewardType == Enums::RewardType::CharacterToken) EXPECT_GE(reward.RewardID, 0) << "a real hero";
    }
    std::map<std::string, double> moved = Expected(rewards);
    Holdings after = Hold();
    std::set<std::string> keys;
    for (auto& [k, v] : before.Values) keys.insert(k);
    for (auto& [k, v] : after.Values) keys.insert(k);
    for (auto& [k, v] : moved) keys.insert(k);
    for (const std::string& k : keys) EXPECT_NEAR(after[k] - before[k], moved[k], 1e-6) << k;
    // A replay answers the same and pays nothing.
    auto again = Call(function, args);
    EXPECT_EQ(again.Reply, r.Reply);
    Holdings replayed = Hold();
    for (const std::string& k : keys) EXPECT_NEAR(replayed[k], after[k], 1e-9) << "replay moved " << k;
  }
  std::unique_ptr<CloudServerProcess> _process;
};

std::filesystem::path Content() { return engine::Application::ContentPath(); }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(CloudServerClaimsTest, EveryTrophyRoadStepPaysExactlyWhatItsReplyLists) {
  Start(Content(), true);
  AddToBank(Enums::RewardType::Trophy, 700);
  AddToBank(Enums::RewardType::Trophy, 700);
  auto config = engine::json::Parse(ReadText(Content() / "remote_config" / "testing.json"));
  ASSERT_TRUE(config);
  size_t steps = (*config)["TrophyPassData"]["RoadValues"].size();
  ASSERT_GT(steps, 0u);
  for (size_t step = 0; step < steps; ++step)
    ClaimAndCheck("claimTrophyRoad", {{"level", std::to_string(step)}}, "trophy-road step " + std::to_string(step));
}

TEST_F(CloudServerClaimsTest, EverySeasonPassStepOfBothTracksPaysExactlyWhatItsReplyLists) {
  Start(Content(), true);
  AddToBank(Enums::RewardType::BattleToken, 250);
  // The season in force by the program's clock, the only one a claim may name; the probe claims
  // step 0 of its free track.
  int season = -1;
  for (int id = 1; id <= 40 && season < 0; ++id) {
    auto r = Call("claimSeasonPass", {{"level", "0"}, {"trackIndex", "0"}, {"seasonId", std::to_string(id)}});
    if (r.Reply.value("status", 0) == 423) continue;
    season = id;
    ASSERT_EQ(r.Reply.value("status", 0), 200) << r.Reply.dump();
  }
  ASSERT_GT(season, 0) << "no season is in force by the program's calendar";
  for (int track : {0, 1})
    for (int step = 0; step < 25; ++step) {
      engine::Json args = {
          {"level", std::to_string(step)}, {"trackIndex", std::to_string(track)}, {"seasonId", std::to_string(season)}};
      if (track == 0 && step == 0) {
        // Claimed by the probe: a replay pays nothing and says what the grant credited.
        auto before = Hold();
        auto again = Call("claimSeasonPass", args);
        EXPECT_EQ(again.Reply.value("status", 0), 200);
        EXPECT_FALSE(again.Reply["rewards"].empty());
        EXPECT_EQ(Hold().Values, before.Values);
        continue;
      }
      ClaimAndCheck("claimSeasonPass", args, "track " + std::to_string(track) + " step " + std::to_string(step));
      EXPECT_EQ(Call("claimSeasonPass", args).Reply.value("trackIndex", -1), track);
    }
  // Another season than the one in force pays nothing.
  auto other = Call("claimSeasonPass", {{"level", "1"}, {"trackIndex", "0"}, {"seasonId", std::to_string(season + 1)}});
  EXPECT_EQ(other.Reply.value("status", 0), 423) << other.Reply.dump();
}

TEST_F(CloudServerClaimsTest, ABoxStepWithAnEmptyTableIsRefusedAndStaysClaimable) {
  // The authored content with the box tables emptied.
  std::filesystem::path broken = _root / "broken-content";
  std::filesystem::create_directories(broken / "remote_config");
  for (const auto& entry : std::filesystem::directory_iterator(Content()))
    if (entry.path().filename() != "remote_config")
      std::filesystem::create_directory_symlink(entry.path(), broken / entry.path().filename());
  auto config = engine::json::Parse(ReadText(Content() / "remote_config" / "testing.json"));
  ASSERT_TRUE(config);
  (*config)["RandomlyChestRemoteData"] = engine::Json{{"RandomlyRewardData", engine::Json::array()}};
  std::ofstream(broken / "remote_config" / "testing.json") << config->dump();

  // Step 2 is a regular box.
  ASSERT_EQ((*config)["TrophyPassData"]["PathRewards"][2]["Reward"].size(), 0u);
  Start(broken, true);
  AddToBank(Enums::RewardType::Trophy, 100);
  Holdings before = Hold();
  auto refused = Call("claimTrophyRoad", {{"level", "2"}});
  EXPECT_EQ(refused.Reply.value("status", 0), 204) << refused.Reply.dump();
  EXPECT_EQ(Hold().Values, before.Values);
  auto road = Stored(CloudDataConstants::CS_TrophyRoadData);
  EXPECT_FALSE(road && (*road)["Progress"].size() > 2 && (*road)["Progress"][2].get<bool>()) << "still claimable";

  // Mended: the same player claims the same step.
  Start(Content(), false);
  ClaimAndCheck("claimTrophyRoad", {{"level", "2"}}, "the mended box step");
}

}  // namespace

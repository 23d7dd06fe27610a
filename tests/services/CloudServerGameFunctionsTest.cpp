// The game's server-side functions as the cloud-server program serves them: the real program runs in
// a child process on a port of its own choosing, and the game's cloud client talks to it over HTTP.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

class CloudServerGameFunctionsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "cloud-server";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "cloud-server was not built";
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath());
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  cloud::FunctionResult Save(const std::string& key, const engine::Json& value) {
    return Call("SaveObjectData", {{"SaveDataKey", key}, {"SaveDataValue", value}});
  }

  std::unique_ptr<CloudServerProcess> _process;
};

TEST_F(CloudServerGameFunctionsTest, WhatTimeIsItAnswersTheServersWallClock) {
  auto r = Call("whatTimeIsIt", engine::Json::object());
  ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Error;
  ASSERT_TRUE(r.Reply.is_string()) << r.Reply.dump();
  std::string text = r.Reply.get<std::string>();
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << text;
  auto parsed = engine::DateTime::Parse(text);
  ASSERT_TRUE(parsed) << text;
  // The fixture puts the client's engine clock in 2027; the program answers the real time.
  auto wallMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  double skew = (*parsed - engine::DateTime::FromUnixMilliseconds(wallMs)).TotalSeconds();
  EXPECT_LT(std::abs(skew), 60.0) << text;
}

TEST_F(CloudServerGameFunctionsTest, SaveObjectDataStoresARecordThatReadsBack) {
  PlayerStatsData stats;
  stats.UnlockedHero = 3;
  stats.InitialData = std::vector<int>{1, 2, 3, 4};
  PlayerStatsSingleModeData mode;
  mode.Win = 7;
  mode.Play = 12;
  mode.MaxTrophy = 40;
  stats.PlayerStats = std::vector<PlayerStatsSingleModeData>{mode};
  engine::Json value = RecordJson::ToJson(stats);

  auto r = Save(CloudDataConstants::CS_PlayerStatsData, value);
  ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Error << " " << r.Reply.dump();
  EXPECT_EQ(r.Reply.value("statusNotification", ""), std::string(CloudDataConstants::CS_PlayerStatsData) + " saved");

  auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerStatsData}));
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_TRUE(read.Has(CloudDataConstants::CS_PlayerStatsData));
  EXPECT_EQ(engine::json::Parse(read.Data[CloudDataConstants::CS_PlayerStatsData]), value);
  auto back = RecordJson::Parse<PlayerStatsData>(read.Data[CloudDataConstants::CS_PlayerStatsData],
                                                 CloudDataConstants::CS_PlayerStatsData);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->UnlockedHero, 3);
  ASSERT_TRUE(back->PlayerStats && back->PlayerStats->size() == 1);
  EXPECT_EQ((*back->PlayerStats)[0].Win, 7);
}

TEST_F(CloudServerGameFunctionsTest, SaveObjectDataRefusalsStoreNothing) {
  struct Case {
    std::string Key;
    engine::Json Value;
    int Status;
  };
  const Case cases[] = {
      {"Player_Secret_Data", engine::Json::object(), 403},
      {CloudDataConstants::CS_PlayerStatsData, engine::Json{{"UnlockedHero", "three"}}, 400},
      {CloudDataConstants::CS_PlayerStatsData, engine::Json::array(), 400},
  };
  for (const Case& c : cases) {
    auto r = Save(c.Key, c.Value);
    EXPECT_TRUE(r.Answered()) << c.Key << " " << r.Error;
    EXPECT_EQ(r.Status, c.Status) << c.Key << " " << c.Value.dump();
  }
  auto all = Await(cloud::CloudSave::LoadAll());
  ASSERT_TRUE(all.Ok) << all.Error;
  EXPECT_FALSE(all.Has(CloudDataConstants::CS_PlayerStatsData));
  EXPECT_FALSE(all.Has("Player_Secret_Data"));
}

}  // namespace

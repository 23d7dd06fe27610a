// A forging client against the real cloud-server program: a heroes save with 999 tokens and high
// levels is kept at the service's record, an upgrade it then asks for is refused, and a replayed
// upgrade key gets the first answer and moves nothing. A missing program fails these tests.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "tests/support/CloudServerProcess.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

class CloudServerHeroForgingTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<testsupport::CloudServerProcess>(program, _root / "server",
                                                                 engine::Application::ContentPath());
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"production"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
  void TearDown() override {
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  std::pair<int, int> HeroZero() {
    auto heroes = Stored(CloudDataConstants::CS_PlayerCharacterData);
    if (!heroes) return {-1, -1};
    for (const auto& h : heroes->at("CharacterProgressDatas"))
      if (h.value("ID", "") == "0") return {h.value("Level", 0), h.value("Token", 0)};
    return {-1, -1};
  }
  int64_t Gold() {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank ? bank->value("PlayerGold", int64_t{0}) : 0;
  }
  std::unique_ptr<testsupport::CloudServerProcess> _process;
};

TEST_F(CloudServerHeroForgingTest, AForgedHeroesSaveAndAReplayedUpgradeGainNothing) {
  // Gold enough for many upgrades, the only currency a client may still add within its caps.
  ASSERT_TRUE(
      Call("updateBankData", {{"amount", 5000}, {"field", 0}, {"requestId", engine::NewGuid()}}).Reply.get<bool>());
  const int64_t gold = Gold();
  engine::Json forged = {{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", 0}, {"Token", 999}}}}};
  auto save = Call(
      "SaveObjectData",
      {{"SaveDataKey", CloudDataConstants::CS_PlayerCharacterData}, {"SaveDataValue", forged}, {"SaveDataVersion", 0}});
  EXPECT_TRUE(save.IsSuccess()) << save.Reply.dump();
  const auto [level, tokens] = HeroZero();
  EXPECT_EQ(level, 0);
  EXPECT_LT(tokens, 999) << "the forged tokens were stored";

  const std::string key = engine::NewGuid();
  auto first = Call("upgradeHero", {{"heroId", 0}, {"requestId", key}});
  auto replay = Call("upgradeHero", {{"heroId", 0}, {"requestId", key}});
  EXPECT_EQ(first.Reply.value("status", 0), 402) << first.Reply.dump();
  EXPECT_EQ(replay.Reply.value("status", 0), 402) << replay.Reply.dump();
  EXPECT_EQ(HeroZero(), std::make_pair(level, tokens));
  EXPECT_EQ(Gold(), gold);
}

}  // namespace

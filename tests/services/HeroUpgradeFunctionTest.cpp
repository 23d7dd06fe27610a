// "upgradeHero" on the embedded service: it reads the hero's level and tokens from its own heroes
// record, the price from its level-up table and the gold from the bank, and moves all three in one
// transaction with a ledger row; a refusal changes nothing, a repeated key pays once, and a whole
// heroes save cannot give a hero tokens or levels.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "server/ServerRemoteConfig.h"
#include "tests/support/TestNames.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

struct HeroState {
  int Level = 0;
  int Tokens = 0;
  int64_t Gold = 0;
};

class HeroUpgradeFixture : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
  }
  // The fixture signs in to the production environment.
  const LevelUpRequirementData& Table() { return ServerRemoteConfig::For("production").LevelUps; }
  // Hero 0 at `level` with `tokens` (as a grant of the service would leave it) and `gold` in the bank.
  void Give(int level, int tokens, int64_t gold) {
    WriteRaw(CloudDataConstants::CS_PlayerCharacterData,
             engine::Json{{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", level}, {"Token", tokens}}}}}.dump());
    const int64_t now = State().Gold;
    if (gold != now)
      ASSERT_TRUE(Call("updateBankData", {{"amount", gold - now}, {"field", 0}, {"requestId", engine::NewGuid()}})
                      .Reply.get<bool>());
  }
  HeroState State() {
    HeroState s;
    if (auto heroes = Stored(CloudDataConstants::CS_PlayerCharacterData))
      for (const auto& h : heroes->at("CharacterProgressDatas"))
        if (h.value("ID", "") == "0") {
          s.Level = h.value("Level", 0);
          s.Tokens = h.value("Token", 0);
        }
    if (auto bank = Stored(CloudDataConstants::CS_PlayerBankData)) s.Gold = bank->value("PlayerGold", 0);
    return s;
  }
  int GoldLedgerRows() {
    return Call("test_ledger", {{"balance", "Player_Bank_Data.PlayerGold"}}).Reply.value("rows", 0);
  }
  cloud::FunctionResult Upgrade(int heroId, const std::string& key) {
    return Call("upgradeHero", {{"heroId", heroId}, {"requestId", key}});
  }
};

// Prices of row 0 of the table, and how far from them a case starts.
struct UpgradeCase {
  const char* Name;
  int Level;         // stored level; -1: the table's length (maximum)
  int TokensOffset;  // tokens = row tokens + offset
  int GoldOffset;    // gold = row gold + offset
  int HeroId;
  int Status;
};

class HeroUpgradeTest : public HeroUpgradeFixture, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(HeroUpgradeTest, TheServiceMovesTokensLevelAndGoldTogetherOrNothing) {
  const UpgradeCase& c = GetParam();
  const int rows = static_cast<int>(Table().LevelUpRequirementDatas.size());
  ASSERT_GT(rows, 1) << "the content's level-up table is empty";
  const int level = c.Level < 0 ? rows : c.Level;
  const LevelUpRequirement& row = Table().LevelUpRequirementDatas[static_cast<size_t>(std::min(level, rows - 1))];
  Give(level, row.CharacterToken + c.TokensOffset, row.Gold + c.GoldOffset);
  const HeroState before = State();
  const int ledger = GoldLedgerRows();

  auto r = Upgrade(c.HeroId, engine::NewGuid());
  EXPECT_EQ(r.Reply.value("status", 0), c.Status) << r.Reply.dump();
  const HeroState after = State();
  if (c.Status != 200) {
    EXPECT_EQ(after.Level, before.Level);
    EXPECT_EQ(after.Tokens, before.Tokens);
    EXPECT_EQ(after.Gold, before.Gold);
    EXPECT_EQ(GoldLedgerRows(), ledger);
    return;
  }
  EXPECT_EQ(after.Level, before.Level + 1);
  EXPECT_EQ(after.Tokens, before.Tokens - row.CharacterToken);
  EXPECT_EQ(after.Gold, before.Gold - row.Gold);
  EXPECT_EQ(GoldLedgerRows(), ledger + 1);
  // The reply is what the service now holds.
  EXPECT_EQ(r.Reply.value("level", -1), after.Level);
  EXPECT_EQ(r.Reply.value("tokens", -1), after.Tokens);
  EXPECT_EQ(r.Reply.value("gold", int64_t{-1}), after.Gold);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroUpgradeTest,
                         ::testing::Values(UpgradeCase{"tokens short", 0, -1, 0, 0, 402},
                                           UpgradeCase{"gold short", 0, 0, -1, 0, 402},
                                           UpgradeCase{"both short", 0, -1, -1, 0, 402},
                                           UpgradeCase{"exactly enough", 0, 0, 0, 0, 200},
                                           UpgradeCase{"second level with change", 1, 3, 50, 0, 200},
                                           UpgradeCase{"maximum level", -1, 100, 1000, 0, 409},
                                           UpgradeCase{"hero not owned", 0, 100, 1000, 5, 404}),
                         testsupport::RowName());

TEST_F(HeroUpgradeFixture, ARepeatedKeyIsAnsweredOnceAndPaysOnce) {
  const LevelUpRequirement& row = Table().LevelUpRequirementDatas.at(0);
  Give(0, row.CharacterToken * 3, int64_t{row.Gold} * 3);
  const HeroState before = State();
  const std::string key = engine::NewGuid();
  auto first = Upgrade(0, key);
  auto second = Upgrade(0, key);
  ASSERT_EQ(first.Reply.value("status", 0), 200) << first.Reply.dump();
  EXPECT_EQ(second.Reply, first.Reply);
  const HeroState after = State();
  EXPECT_EQ(after.Level, before.Level + 1);
  EXPECT_EQ(after.Gold, before.Gold - row.Gold);
}

TEST_F(HeroUpgradeFixture, AWholeHeroesSaveKeepsTheServiceLevelsAndTokens) {
  Give(2, 3, 0);
  auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerCharacterData}));
  const int64_t version = read.Versions[CloudDataConstants::CS_PlayerCharacterData];
  engine::Json forged = {{"CharacterProgressDatas",
                          {{{"ID", "0"}, {"Level", 14}, {"Token", 999}}, {{"ID", "7"}, {"Level", 3}, {"Token", 999}}}}};
  auto r = Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerCharacterData},
                                   {"SaveDataValue", forged},
                                   {"SaveDataVersion", version}});
  EXPECT_TRUE(r.IsSuccess()) << r.Reply.dump();
  const auto stored = *Stored(CloudDataConstants::CS_PlayerCharacterData);
  ASSERT_EQ(stored.at("CharacterProgressDatas").size(), 1u) << stored.dump();
  EXPECT_EQ(State().Level, 2);
  EXPECT_EQ(State().Tokens, 3);
}

}  // namespace

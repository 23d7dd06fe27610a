/*
 * Checks how a player's stored records read back, by key or all together, on both backends. Writes
 * go through the saveRecord function and reads through CloudSave, so a test follows a value from
 * one path into the other. The tests sign in for themselves because one of them needs to have no
 * session. Throughout, a failed read (Ok is false) is kept apart from a good read that lacks a
 * key.
 */
#include "CloudTestSupport.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudSave.h"

namespace cloudtest {
namespace {

using cloud::Authentication;
using cloud::CloudFunctions;
using cloud::CloudSave;
using engine::Json;

class CloudSaveTest : public CloudClientTest {
 protected:
  // Needs a signed-in player. The ASSERT leaves only this helper, so after a failed save the
  // calling test is marked failed but still goes on.
  void Save(const std::string& key, const Json& value) {
    auto r = Await(CloudFunctions::Call("saveRecord", {{"key", key}, {"value", value}}));
    ASSERT_TRUE(r.IsSuccess()) << r.Error;
  }
};

TEST_P(CloudSaveTest, NewPlayerHasNoKeys) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  auto all = Await(CloudSave::LoadAll());
  EXPECT_TRUE(all.Ok);
  EXPECT_TRUE(all.Data.empty());
}

TEST_P(CloudSaveTest, SavedRecordsReadBackWholeOrBySomeKeys) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  // The escaped quotes, the zero and the fraction would each show a change if the record were
  // rewritten on its way; the check below compares the exact text.
  Json bank = {{"PlayerGold", 0}, {"PlayerName", "Ann \"the\" hunter"}, {"Ratio", 0.15}};
  Save("Player_Basic_Data", bank);
  Save("Player_USD_Balance", 0);
  Save("Player_Quest_Data", {{"QuestsDatas", Json::array()}});

  auto all = Await(CloudSave::LoadAll());
  ASSERT_TRUE(all.Ok) << all.Error;
  ASSERT_EQ(all.Data.size(), 3u);
  EXPECT_EQ(all.Data["Player_Basic_Data"], bank.dump()) << "stored verbatim, members in order";
  EXPECT_EQ(all.Data["Player_USD_Balance"], "0") << "a bare number stays a bare number";

  auto some = Await(CloudSave::Load({"Player_Quest_Data", "Player_Shop_Data"}));
  ASSERT_TRUE(some.Ok);
  EXPECT_TRUE(some.Has("Player_Quest_Data"));
  EXPECT_FALSE(some.Has("Player_Shop_Data")) << "a key the player lacks is absent, not a failure";
  EXPECT_EQ(some.Data.size(), 1u);

  // A later save replaces the record whole.
  Save("Player_Quest_Data", {{"QuestsDatas", Json::array({1})}});
  EXPECT_EQ(Await(CloudSave::Load({"Player_Quest_Data"})).Data["Player_Quest_Data"], R"({"QuestsDatas":[1]})");
}

TEST_P(CloudSaveTest, EachPlayerSeesOnlyTheirOwnRecords) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  Save("Player_Basic_Data", {{"PlayerName", "first"}});
  Authentication::SignOut(true);
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  // Both ways of reading are tried, since listing all keys and naming another player's key could
  // leak separately.
  EXPECT_TRUE(Await(CloudSave::LoadAll()).Data.empty());
  EXPECT_FALSE(Await(CloudSave::Load({"Player_Basic_Data"})).Has("Player_Basic_Data"));
}

TEST_P(CloudSaveTest, ReadWithoutSignInFailsRatherThanLookingEmpty) {
  // A caller that took this for an empty account would treat an existing player as new, so the
  // failure must show in Ok and Error.
  auto r = Await(CloudSave::LoadAll());
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Error.empty());
}

TEST_P(CloudSaveTest, ReadFailsWhileOffline) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  Save("Player_Basic_Data", {{"PlayerName", "x"}});
  // Set only after the save, which needs the service itself. The record therefore exists, and the
  // empty Data below comes from the failed read.
  Service().Faults().SetOffline(true);
  auto r = Await(CloudSave::Load({"Player_Basic_Data"}));
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Data.empty());
}

TEST_P(CloudSaveTest, KeysAndValuesNeverBecomeSql) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  Json hostile = {{"PlayerName", "x'); DROP TABLE cloud_save; --"}};
  Save("Player_Basic_Data", hostile);
  // SQL text is accepted inside a value and kept verbatim, but as a key it is refused when saving.
  auto bad = Await(CloudFunctions::Call("saveRecord", {{"key", "k'; DELETE FROM cloud_save; --"}, {"value", 1}}));
  EXPECT_EQ(bad.Status, 500) << "keys outside [A-Za-z0-9_-] are refused";
  auto odd = Await(CloudSave::Load({"Player_Basic_Data", "' OR '1'='1"}));
  ASSERT_TRUE(odd.Ok);
  // On reading, the odd key is not an error, it just matches nothing. One record with its text
  // intact also shows that the table survived.
  EXPECT_EQ(odd.Data.size(), 1u);
  EXPECT_EQ(odd.Data["Player_Basic_Data"], hostile.dump());
}

TEST_P(CloudSaveTest, AKeyHeldAtItsStoredVersionComesBackWithoutItsText) {
  ASSERT_TRUE(Await(Authentication::SignInAnonymously()).Ok);
  Save("Player_Quest_Data", {{"QuestsDatas", Json::array({1})}});
  // The second save moves the version on, so that stored - 1 below is still a version of at least
  // 1.
  Save("Player_Quest_Data", {{"QuestsDatas", Json::array({1, 2})}});
  auto first = Await(CloudSave::Load({"Player_Quest_Data"}));
  ASSERT_TRUE(first.Ok) << first.Error;
  const int64_t stored = first.Versions["Player_Quest_Data"];
  ASSERT_GT(stored, 1);
  struct Row {
    const char* What;
    // Passed to Load as the versions the caller already has; Text tells whether the record's text
    // must come back.
    std::map<std::string, int64_t> Held;
    bool Text;
  };
  const Row rows[] = {
      {"held at the stored version", {{"Player_Quest_Data", stored}}, false},
      {"held at an older version", {{"Player_Quest_Data", stored - 1}}, true},
      {"held at a version ahead of the store", {{"Player_Quest_Data", stored + 1}}, true},
      {"another key held", {{"Player_Shop_Data", stored}}, true},
      {"nothing held", {}, true},
  };
  // Only an exact match leaves the text out: with 2 stored, holding 2 does, while holding 1 or 3
  // brings the text. A version held for another key has no effect.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    auto r = Await(CloudSave::Load({"Player_Quest_Data", "Player_Shop_Data"}, row.Held));
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Has("Player_Quest_Data"));
    EXPECT_FALSE(r.Has("Player_Shop_Data")) << "a key the player lacks stays absent, held or not";
    EXPECT_EQ(r.Versions["Player_Quest_Data"], stored);
    // A key is either in Unchanged or has its text in Data, not both. Has() and Versions report it
    // in both cases, so a caller must not take missing text for a missing record.
    EXPECT_EQ(r.Unchanged.count("Player_Quest_Data"), row.Text ? 0u : 1u);
    if (row.Text)
      EXPECT_EQ(r.Data["Player_Quest_Data"], R"({"QuestsDatas":[1,2]})");
    else
      EXPECT_EQ(r.Data.count("Player_Quest_Data"), 0u);
  }
}

// Runs these tests against both backends, so version handling and refusals have to agree between
// them.
INSTANTIATE_TEST_SUITE_P(Backends, CloudSaveTest, ::testing::Values(BackendKind::Local, BackendKind::Http),
                         testsupport::RowName());

}  // namespace
}  // namespace cloudtest

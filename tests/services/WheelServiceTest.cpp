// The wheels and the piggy bank against the real cloud-server program: the service spins, keeps
// its scripted counters and the piggy bank itself, binds the Grom multiplier to the next hunt match
// and pays the Hammer from its own bank. A forging client gains nothing. A missing program fails
// these tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// Plays the wheels, match credits and piggy bank through a running cloud-server and checks that
// the service's own records decide the payout, whatever amount, multiplier or record the client
// sends. Most requests go through Keyed, which adds a requestId, and repeating an id must return
// the first answer without applying it again. Results are read back from the stored records and,
// for dollars, from the ledger as well. The table tests sign in a new player for each case, so
// counters and banks do not carry over.
class WheelServiceTest : public RecordsFixture {
 protected:
  void SetUp() override { Launch({"--testing-clock", "--testing-seed"}); }
  // Kept apart from SetUp so that a derived fixture can start the service with other flags. The
  // base SetUp runs first because the server's folder lies under _root, and the URL is set before
  // the cloud services are initialised.
  void Launch(std::vector<std::string> flags) {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    _process = std::make_unique<CloudServerProcess>(program, _root / "server", engine::Application::ContentPath(),
                                                    std::move(flags));
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    FreshPlayer();
  }
  void TearDown() override {
    // The client shuts down while its server still runs; only then is the process ended.
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  // Also used in the middle of a test to begin again with untouched records. The new id is kept
  // because the ledger is queried by player.
  void FreshPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
    _player = player.Player.Id;
  }
  // Takes a chosen key, for tests that send the same request twice.
  cloud::FunctionResult Keyed(const std::string& name, engine::Json args, const std::string& key) {
    args["requestId"] = key;
    return Call(name, std::move(args));
  }
  // Makes a new key on each call, so the service sees a separate request even when name and
  // arguments are the same.
  cloud::FunctionResult Keyed(const std::string& name, engine::Json args = engine::Json::object()) {
    return Keyed(name, std::move(args), engine::NewGuid());
  }
  void Seed(engine::Json what) { ASSERT_TRUE(Keyed("seedTestingDollars", std::move(what)).IsSuccess()); }
  // A hunt (or other) match the service sees start and last its least length.
  void StartMatch(const std::string& id, Enums::GameMode mode) {
    // The service gets the mode twice: as this smaller number, where 0 stands for modes other than
    // SurvivorIO and Coop, and as the full enum value.
    const int statsMode = mode == Enums::GameMode::SurvivorIO ? 2 : mode == Enums::GameMode::Coop ? 1 : 0;
    ASSERT_TRUE(
        Call("matchStarted", {{"matchId", id}, {"mode", statsMode}, {"gameMode", static_cast<int>(mode)}}).IsSuccess());
    ASSERT_TRUE(testsupport::AdvanceTestingClock(_process->Port(), 210));
  }
  // Carries no requestId; the match id says what is being paid. Amount and multiplier are only the
  // client's claims.
  cloud::FunctionResult MatchCredit(const std::string& id, double amount, int multiplier) {
    return Call("increaseUSDBalance",
                {{"amount", amount}, {"matchId", id}, {"source", "match"}, {"multiplier", multiplier}});
  }
  void Save(const std::string& key, const engine::Json& record) {
    // The current version is read first, so a forged record is not turned away merely for being
    // out of date. The save must succeed even where the service keeps its own values, which the
    // tests then check by reading the record back.
    auto read = Await(cloud::CloudSave::Load({key}));
    int64_t version = read.Versions.count(key) ? read.Versions[key] : 0;
    auto r = Call("SaveObjectData", {{"SaveDataKey", key}, {"SaveDataValue", record}, {"SaveDataVersion", version}});
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
  }
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : 0;
  }
  double LedgerDollars() {
    cloud::CloudDatabase db;
    db.Open(_root / "server" / cloud::LocalCloudService::DatabaseFileName);
    // Sums are in millionths of a dollar, so 18750000 reads as 18.75; a player without rows gets
    // 0.
    auto st = db.Prepare("SELECT COALESCE(SUM(delta_micros), 0) FROM ledger WHERE player_id = ?1 AND balance = ?2");
    st.Bind(1, _player).Bind(2, std::string(CloudDataConstants::CS_PlayerUSDData));
    return st.Step() ? static_cast<double>(st.Int(0)) / 1e6 : 0;
  }
  engine::Json Piggy() { return Stored(CloudDataConstants::CS_PiggyBankData).value_or(engine::Json::object()); }
  int Hammers() {
    for (const auto& item : Piggy().value("InventoryItems", engine::Json::array()))
      if (item.value("Id", -1) == 0) return item.value("Amount", 0);
    return 0;
  }
  int PiggyWheels() {
    auto bank = Stored(CloudDataConstants::CS_PlayerBankData);
    return bank ? bank->value("PiggyWheel", 0) : 0;
  }
  int BasicCounter(const char* name) {
    auto basic = Stored(CloudDataConstants::CS_PlayerBasicData);
    // A missing record or counter gives -1, so it is not mistaken for a counter standing at 0.
    return basic ? basic->value(name, -1) : -1;
  }
  // The start time says which bank is to be broken. It is read afresh on each call, so Break
  // always names the bank as it is now; the amount of 80 is a claim the service should ignore.
  cloud::FunctionResult Break(const std::string& key, double amount = 80) {
    return Keyed("increaseUSDBalance",
                 {{"amount", amount}, {"source", "piggy"}, {"bankStartTime", Piggy().value("BankStartTime", "")}}, key);
  }
  static double Credited(const cloud::FunctionResult& r) {
    // A reply without a credited amount gives -1, which differs from a credit of 0.
    return r.Reply.is_object() && r.Reply.contains("credited") ? r.Reply["credited"].get<double>() : -1;
  }

  std::unique_ptr<CloudServerProcess> _process;
  std::string _player;
};

// The testing "WheelDatas" Premium: rewards [1, 2, 1, 3, 1, 2, 5, 2], scripted [1, 3].
TEST_F(WheelServiceTest, TheGromSpinIsTheServicesScriptedPickAppliedOncePerKey) {
  auto first = Keyed("spinGromWheel", engine::Json::object(), "spin-1");
  ASSERT_TRUE(first.IsSuccess()) << first.Status << " " << first.Reply.dump();
  // Indexes count from 0: the first scripted entry is 1, and the reward at index 1 is 2.
  EXPECT_EQ(first.Reply["index"], 1);
  EXPECT_EQ(first.Reply["value"], 2);
  // A resend with the same key is the first answer; the counter moved once.
  EXPECT_EQ(Keyed("spinGromWheel", engine::Json::object(), "spin-1").Reply, first.Reply);
  EXPECT_EQ(BasicCounter("PremiumWheelSpinValue"), 1);
  // A forged basic record cannot wind the counter back to the scripted results.
  engine::Json basic = *Stored(CloudDataConstants::CS_PlayerBasicData);
  // If this 0 were stored, the next spin would give index 1 again. The second scripted result,
  // index 3 with reward 3, shows that the counter kept its place.
  basic["PremiumWheelSpinValue"] = 0;
  basic["PlayerName"] = "renamed";
  Save(CloudDataConstants::CS_PlayerBasicData, basic);
  EXPECT_EQ(BasicCounter("PremiumWheelSpinValue"), 1);
  EXPECT_EQ(Stored(CloudDataConstants::CS_PlayerBasicData)->value("PlayerName", ""), "renamed") << "the rest is saved";
  auto second = Keyed("spinGromWheel");
  EXPECT_EQ(second.Reply["index"], 3);
  EXPECT_EQ(second.Reply["value"], 3);
  // The script is used up: the weights decide, the counter stays.
  auto third = Keyed("spinGromWheel");
  ASSERT_TRUE(third.IsSuccess());
  // An unscripted result is random, so only the lower bound can be checked: the smallest reward is
  // 1. The counter stays at 2, the length of the script.
  EXPECT_GE(third.Reply["value"].get<int>(), 1);
  EXPECT_EQ(BasicCounter("PremiumWheelSpinValue"), 2);
}

TEST_F(WheelServiceTest, TheMatchCreditPaysByTheMultiplierTheServiceBoundToTheMatch) {
  struct Case {
    const char* Name;
    std::function<void()> Before;  // spins and starts before the paid hunt match starts
    double Amount;                 // what the client sends
    int ClientMultiplier;          // the multiplier it says the amount carries
    double Expected;               // dollars paid for a match that earned 0.5
  };
  // Each expected value is the amount divided by the client's multiplier, times the one the
  // service bound: 10 / 20 x 1 = 0.5, 1.0 / 2 x 2 = 1.0, 0.5 / 1 x 2 = 1.0, 1.0 / 2 x 1 = 0.5 and
  // 1.5 / 3 x 3 = 1.5.
  const Case cases[] = {
      {"no spin: a forged \"USDMultiply\" of 20 pays the match once", [] {}, 10, 20, 0.5},
      {"the scripted spin (x2) binds to the next hunt", [&] { ASSERT_TRUE(Keyed("spinGromWheel").IsSuccess()); }, 1.0,
       2, 1.0},
      {"the client says x1 after a x2 spin: still x2", [&] { ASSERT_TRUE(Keyed("spinGromWheel").IsSuccess()); }, 0.5, 1,
       1.0},
      {"another mode's start drops the waiting multiplier",
       [&] {
         ASSERT_TRUE(Keyed("spinGromWheel").IsSuccess());
         StartMatch("survive", Enums::GameMode::SurvivorIO);
       },
       1.0, 2, 0.5},
      {"a new spin replaces the waiting one (x2, then x3)",
       [&] {
         ASSERT_TRUE(Keyed("spinGromWheel").IsSuccess());
         ASSERT_EQ(Keyed("spinGromWheel").Reply["value"], 3);
       },
       1.5, 3, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new player starts the script at its x2 result and allows the match id "hunt" to be used
    // again.
    FreshPlayer();
    // The spins come after the sign-in, as they belong to this player, and before the match
    // starts, as that is when the multiplier is bound.
    c.Before();
    StartMatch("hunt", Enums::GameMode::Hunt);
    auto r = MatchCredit("hunt", c.Amount, c.ClientMultiplier);
    ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Reply.dump();
    EXPECT_NEAR(Credited(r), c.Expected, 1e-6);
    EXPECT_NEAR(Dollars(), c.Expected, 1e-6);
    EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9);
  }
}

TEST_F(WheelServiceTest, ABareDollarCreditPaysNothing) {
  auto r = Keyed("increaseUSDBalance", {{"amount", 80}});
  // A key alone is no ground for paying: the credit names neither a match nor a piggy bank, and
  // the "reward" source below does not help.
  EXPECT_EQ(r.Status, 403);
  EXPECT_EQ(Keyed("increaseUSDBalance", {{"amount", 80}, {"source", "reward"}}).Status, 403);
  EXPECT_EQ(Dollars(), 0);
  EXPECT_EQ(LedgerDollars(), 0);
}

TEST_F(WheelServiceTest, APiggyRecordTheClientForgesIsNotStored) {
  Save(CloudDataConstants::CS_PiggyBankData, {{"TotalSaving", 500},
                                              {"BankSize", 500},
                                              {"RewardMultiplier", 20},
                                              {"InventoryItems", {{{"Id", 0}, {"Amount", 10}}}}});
  // The service made the new player's bank instead.
  EXPECT_EQ(Piggy().value("TotalSaving", -1.0), 0);
  // The fallback of -1 makes a missing field fail here. A new bank has a multiplier of 1, not the
  // forged 20.
  EXPECT_EQ(Piggy().value("RewardMultiplier", -1.0), 1);
  EXPECT_EQ(Hammers(), 0);
  // Had the forged record counted, its ten Hammers and saving of 500 would have let this break pay
  // out.
  EXPECT_EQ(Break(engine::NewGuid()).Status, 402);
  EXPECT_EQ(Dollars(), 0);
}

TEST_F(WheelServiceTest, TheHammerPaysTheServicesSavingTimesMultiplierOnce) {
  struct Case {
    const char* Name;
    double Saving, Multiplier;
    int Hammers;
    int Status;
    double Paid;
  };
  // The payout is saving times multiplier, 12.5 x 1.5 = 18.75. The second case has a Hammer, but
  // its 0.00005 lies under the 0.0001 limit and counts as empty; the third has savings but no
  // Hammer.
  const Case cases[] = {
      {"12.5 x 1.5", 12.5, 1.5, 1, 200, 18.75},
      {"a saving within 0.0001 of 0", 0.00005, 1, 1, 402, 0},
      {"no Hammer", 12.5, 1.5, 0, 402, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshPlayer();
    Seed({{"piggySaving", c.Saving}, {"piggyMultiplier", c.Multiplier}, {"hammers", c.Hammers}});
    // Kept for two uses: a refused break must leave the bank equal to it, and after a paid one its
    // start time names the bank that is gone.
    const engine::Json before = Piggy();
    auto r = Break("hammer-1", 80);
    EXPECT_EQ(r.Status, c.Status) << r.Reply.dump();
    EXPECT_NEAR(Dollars(), c.Paid, 1e-6) << "the client's 80 is ignored";
    EXPECT_NEAR(LedgerDollars(), Dollars(), 1e-9);
    if (c.Status != 200) {
      EXPECT_EQ(Piggy(), before) << "a refused break changes nothing";
      continue;
    }
    EXPECT_NEAR(Credited(r), c.Paid, 1e-6);
    // Paying out leaves a fresh bank, with nothing saved, the multiplier back at 1 and the Hammer
    // spent.
    EXPECT_EQ(Piggy().value("TotalSaving", -1.0), 0);
    EXPECT_EQ(Piggy().value("RewardMultiplier", -1.0), 1);
    EXPECT_EQ(Hammers(), 0);
    // A resend with the key is the first answer; a fresh key names a bank broken since.
    EXPECT_EQ(
        Keyed("increaseUSDBalance",
              {{"amount", 80}, {"source", "piggy"}, {"bankStartTime", before.value("BankStartTime", "")}}, "hammer-1")
            .Reply,
        r.Reply);
    // The old start time is passed by hand because Break would read the new bank's. With a fresh
    // key this is a new request for a bank that no longer exists, hence 409 and not the stored
    // answer.
    EXPECT_EQ(Keyed("increaseUSDBalance",
                    {{"amount", 80}, {"source", "piggy"}, {"bankStartTime", before.value("BankStartTime", "")}})
                  .Status,
              409);
    EXPECT_NEAR(Dollars(), c.Paid, 1e-6);
  }
}

// The testing "PiggyWheelData": MegaUltimate, kinds [Beefy, Nerdy, Flash, Hammer, Beefy, Nerdy],
// scripted [1] (Nerdy, +0.25 to the multiplier).
TEST_F(WheelServiceTest, ThePiggySpinSpendsOneSpinAndAppliesTheWonItemOnce) {
  // Tried before seeding, so the refusal comes from the empty spin count and must not use up the
  // scripted result checked below.
  EXPECT_EQ(Keyed("spinPiggyWheel").Status, 402) << "no spin left";
  Seed({{"piggyWheels", 1}});
  ASSERT_EQ(PiggyWheels(), 1);
  auto spin = Keyed("spinPiggyWheel", engine::Json::object(), "piggy-1");
  ASSERT_TRUE(spin.IsSuccess()) << spin.Reply.dump();
  // Scripted entry 1 is the second kind in the list, Nerdy, which replies as kind 2 and lifts the
  // multiplier from 1 to 1.25. Had the resend applied it again, the multiplier would read 1.5.
  EXPECT_EQ(spin.Reply["index"], 1);
  EXPECT_EQ(spin.Reply["kind"], 2);
  EXPECT_EQ(Keyed("spinPiggyWheel", engine::Json::object(), "piggy-1").Reply, spin.Reply);
  EXPECT_EQ(PiggyWheels(), 0) << "spent once";
  EXPECT_DOUBLE_EQ(Piggy().value("RewardMultiplier", 0.0), 1.25);
  EXPECT_EQ(BasicCounter("PiggyWheelSpinValue"), 1);
  // Items are the service's too: none to use, none forged into use.
  EXPECT_EQ(Keyed("usePiggyItem", {{"kind", 1}}).Status, 402);
  EXPECT_EQ(Keyed("usePiggyItem", {{"kind", 0}}).Status, 400) << "the Hammer breaks, it is not used";
}

// The same fixture with the seeding flag left out. Its SetUp replaces the base one, so the server
// is launched once, with the clock flag alone.
class WheelServiceWithoutSeedTest : public WheelServiceTest {
 protected:
  void SetUp() override { Launch({"--testing-clock"}); }
};

TEST_F(WheelServiceWithoutSeedTest, SeedingIsRefusedUnlessTheServiceAllowsIt) {
  // The request is well formed and has a key, so 403 comes from the missing flag; the balance
  // check shows that nothing was credited on the way.
  EXPECT_EQ(Keyed("seedTestingDollars", {{"dollars", 10}}).Status, 403);
  EXPECT_EQ(Dollars(), 0);
}

}  // namespace

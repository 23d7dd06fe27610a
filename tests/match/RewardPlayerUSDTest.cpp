// The match's dollars reach the wallet once, through the local cloud service: the local hero's
// picked-up dollars and the settlement's piggy share, times its multiplier, named by the match id.
#include "MatchFixture.h"
#include "heroes/PlayerXPController.h"
#include "records/PlayerPrefsManager.h"
#include "records/USDCloudSaveController.h"
#include "tests/support/HonestMatch.h"

namespace matchtest {
namespace {

class RewardPlayerUSDTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // Its matches end within a second; what is checked is how the dollars are paid.
    testsupport::AllowShortMatches();
    _watch += GameManager::OnMatchUSDRewarded.Subscribe([this](float amount, const std::string& matchId) {
      Sent.push_back(amount);
      SentMatchIds.push_back(matchId);
    });
    _watch += CloudSaveController::OnUSDDataUpdated.Subscribe([this] { ++WalletReads; });
  }
  void TearDown() override {
    _watch.Clear();
    MatchFixture::TearDown();
  }
  void StartHunt() {
    HoldBackSpawnAreas();
    SetPlayer(true, 5, 5);
    StartMatch(Enums::GameMode::Hunt);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  }
  Player* Local() const { return App()->GetPlayer(net::PlayerRef::None()); }
  float Wallet() const { return CloudSaveController::Instance()->USDDataController->USDData.Data; }
  // Waits until the wallet was read back after a credit.
  bool WalletReadBack(int before) {
    return Pump([&] { return WalletReads > before; });
  }

  std::vector<float> Sent;
  std::vector<std::string> SentMatchIds;
  int WalletReads = 0;
  engine::Subscriptions _watch;
};

struct PayCase {
  const char* Name;
  float Piggy;
  float Gained;
  int Multiplier;  // the client's display copy the credit carries
  float Credited;  // what the client sends: (piggy + gained) x that multiplier
  bool PiggyFlag;
  // What the wallet grows by: the service divides the client's multiplier out and pays by its own,
  // 1 for a hunt no wheel spin was bound to.
  float Paid;
};

class RewardPlayerUSDTableTest : public RewardPlayerUSDTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(RewardPlayerUSDTableTest, TheWalletGrowsByTheLocalHerosDollarsAndThePiggyShareTimesTheServicesMultiplier) {
  const PayCase& c = GetParam();
  StartHunt();
  RunFor(1);  // the service pays for the time it saw the match run
  auto* xp = Local()->GetGameObject().GetComponent<PlayerXPController>();
  ASSERT_NE(xp, nullptr);
  if (c.Gained > 0) xp->RPC_PlayerGainedUSD(c.Gained);
  // A bot's dollars are its own: they never reach the player's wallet.
  for (Player* hero : Heroes())
    if (hero != Local()) hero->GetGameObject().GetComponent<PlayerXPController>()->RPC_PlayerGainedUSD(5);
  const float before = Wallet();
  const int reads = WalletReads;

  Controller()->RewardPlayerUSD(c.Piggy, c.Multiplier);
  if (c.Credited > 0) {
    ASSERT_TRUE(WalletReadBack(reads));
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_NEAR(Sent[0], c.Credited, 1e-5f);
    EXPECT_EQ(SentMatchIds[0], Controller()->CurrentSessionID);
    EXPECT_FALSE(SentMatchIds[0].empty());
  } else {
    RunFor(1);
    EXPECT_TRUE(Sent.empty());
  }
  EXPECT_NEAR(Wallet(), before + c.Paid, 1e-4f);
  EXPECT_EQ(PlayerPrefsManager::IsPiggyBankSavingGainedLastSession(), c.PiggyFlag);

  // Asked again (the settlement of the same match): nothing more is sent.
  Controller()->RewardPlayerUSD(c.Piggy, c.Multiplier);
  RunFor(1);
  EXPECT_LE(Sent.size(), 1u);
  EXPECT_NEAR(Wallet(), before + c.Paid, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pays, RewardPlayerUSDTableTest,
                         ::testing::Values(PayCase{"PickedUpDollarsTimesAForgedThree", 0, 0.25f, 3, 0.75f, false,
                                                   0.25f},
                                           PayCase{"PiggyShareAddsAndIsRemembered", 0.5f, 0.25f, 2, 1.5f, true, 0.75f},
                                           PayCase{"NothingEarnedSendsNothing", 0, 0, 3, 0, false, 0},
                                           PayCase{"ANegativePiggyShareCountsAsZero", -4, 0.5f, 1, 0.5f, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RewardPlayerUSDTest, ACreditOverTheServicesCapChangesNothing) {
  StartHunt();
  Local()->GetGameObject().GetComponent<PlayerXPController>()->RPC_PlayerGainedUSD(60);  // the cap is 50 a call
  const float before = Wallet();
  Controller()->RewardPlayerUSD(0, 1);
  ASSERT_EQ(Sent.size(), 1u);
  Pump([] { return false; }, 2);
  EXPECT_FLOAT_EQ(Wallet(), before);
  auto reread = CloudSaveController::Instance()->USDDataController->UpdateData();
  ASSERT_TRUE(Pump([&] { return reread.IsDone(); }));
  EXPECT_FLOAT_EQ(Wallet(), before) << "the stored balance is unchanged";
}

TEST_F(RewardPlayerUSDTest, WithoutALocalHeroNothingIsSent) {
  auto* controller = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  controller->RewardPlayerUSD();
  controller->RewardPlayerUSD(0.5f, 2);
  RunFor(1);
  EXPECT_TRUE(Sent.empty());
  EXPECT_FALSE(controller->IsUSDRewarded());
}

}  // namespace
}  // namespace matchtest

// Micro tasks and cash rally as the service decides them: the panel's state rules, and claims on
// the embedded service with a real exchange on loopback: each task paid once from the service's
// own facts (the exchange's referral facts, a counted match, the verified pay id), in the chain's
// order; a forged impact record, an out-of-order claim and a bare dollar credit pay nothing, and the
// ledger matches the balance.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "records/CloudDataConstants.h"
#include "records/ImpactData.h"
#include "records/RecordJson.h"
#include "tests/support/TestNames.h"
#include "wallet/CloudWalletController.h"
#include "wallet/MicroTaskController.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;
using Type = MicroTaskController::MicroTaskType;
using Card = MicroTaskController::CardState;
using Section = MicroTaskController::Section;

namespace {

// One state of the panel's records with what it must lead to. Cards is indexed by task number, so
// its order has to follow MicroTaskType: sign-up is entry 2, verify 3 and first trade 4.
struct RuleRow {
  std::string Name;
  MicroTaskController::Facts Facts;
  std::array<Card, 5> Cards;
  Section Shown;
};

// Starts from default facts and lets the row change what matters to it. The "new player" row
// passes an empty edit and so tests the defaults themselves.
MicroTaskController::Facts Make(std::function<void(MicroTaskController::Facts&)> edit) {
  MicroTaskController::Facts f;
  edit(f);
  return f;
}

class MicroTaskRules : public ::testing::TestWithParam<RuleRow> {};

TEST_P(MicroTaskRules, CardsAndSectionFollowTheRecords) {
  const RuleRow& row = GetParam();
  // The loop index is cast straight to the task type. EXPECT rather than ASSERT lets one wrong
  // card still report the others and the section.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(MicroTaskController::CardOf(row.Facts, static_cast<Type>(i)), row.Cards[static_cast<size_t>(i)])
        << "task " << i;
  EXPECT_EQ(MicroTaskController::ChooseSection(row.Facts), row.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    States, MicroTaskRules,
    ::testing::Values(RuleRow{"new player",
                              Make([](auto&) {}),
                              {Card::Scene, Card::Scene, Card::Startable, Card::Locked, Card::Locked},
                              Section::Signup},
                      RuleRow{"first match played, signed up at the exchange",
                              Make([](auto& f) {
                                // Two independent facts: the played match makes card 0 claimable
                                // and the exchange's sign-up makes card 2 claimable. Card 3 stays
                                // locked and the section stays at sign-up, because the sign-up is
                                // done but not claimed yet.
                                f.Offer.IsFirstGamePlayed = true;
                                f.IsCorvaniSignup = true;
                              }),
                              {Card::Claimable, Card::Scene, Card::Claimable, Card::Locked, Card::Locked},
                              Section::Signup},
                      RuleRow{"sign-up claimed, no verified id",
                              Make([](auto& f) {
                                // The chain moves on the claim, not on the fact: once the sign-up
                                // is claimed, card 3 goes from locked to startable and the section
                                // moves to verify.
                                f.IsCorvaniSignup = true;
                                f.Offer.IsCorvaniSignupClaimed = true;
                              }),
                              {Card::Scene, Card::Scene, Card::Completed, Card::Startable, Card::Locked},
                              Section::Verify},
                      RuleRow{"verified and claimed, trade not done",
                              Make([](auto& f) {
                                // Claiming the verified id unlocks card 4. It is startable rather
                                // than claimable because IsFirstTransferComplete is still unset.
                                f.IsCorvaniSignup = true;
                                f.HasVerifiedId = true;
                                f.Offer.IsCorvaniSignupClaimed = f.Offer.IsAccountVerified =
                                    f.Offer.IsAccountVerifyClaimed = true;
                              }),
                              {Card::Scene, Card::Scene, Card::Completed, Card::Completed, Card::Startable},
                              Section::FirstTrade},
                      RuleRow{"the whole chain claimed",
                              Make([](auto& f) {
                                // With the three exchange tasks claimed no section is left to
                                // show. Cards 0 and 1 still read Scene, since their own facts were
                                // not touched.
                                f.IsCorvaniSignup = f.IsFirstTransferComplete = f.HasVerifiedId = true;
                                f.Offer.IsCorvaniSignupClaimed = f.Offer.IsAccountVerified =
                                    f.Offer.IsAccountVerifyClaimed = f.Offer.IsFirstTransferClaimed = true;
                              }),
                              {Card::Scene, Card::Scene, Card::Completed, Card::Completed, Card::Completed},
                              Section::None}),
    testsupport::RowName());

// The sum is 0.05 + 0.1 + 0.25 + 0.5 + 1.0 = 1.9, printed without trailing zeros and with a space
// after the dollar sign. An empty price list reads as zero.
TEST(MicroTaskHeadline, ShowsTheConfiguredTotal) {
  EXPECT_EQ(MicroTaskController::TotalRewardText({0.05f, 0.1f, 0.25f, 0.5f, 1.0f}), "$ 1.9");
  EXPECT_EQ(MicroTaskController::TotalRewardText({}), "$ 0");
}

// A base that already has a query gets "&" instead of a second "?". In "ab 1&x" the space becomes
// %20 and the ampersand %26, which keeps the id from starting a parameter of its own. A plain http
// or an empty base gives no link.
TEST(MicroTaskLinks, BeginTheirQueryWithAQuestionMarkAndEncodeTheId) {
  struct Row {
    std::string Base, Id;
    std::optional<std::string> Link;
  };
  const Row rows[] = {
      {"https://x.example/signup", "ab-1", "https://x.example/signup?sub_id=ab-1"},
      {"https://x.example/trade?ref=game", "ab 1&x", "https://x.example/trade?ref=game&sub_id=ab%201%26x"},
      {"http://x.example/signup", "ab", std::nullopt},
      {"", "ab", std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(MicroTaskController::ExchangeLink(r.Base, r.Id), r.Link) << r.Base;
}

class MicroTaskClaimsTest : public RecordsFixture {
 protected:
  // The exchange is running before the services are built, and the records are loaded before a
  // test body starts. A failed ASSERT here makes gtest skip the body.
  void SetUp() override {
    RecordsFixture::SetUp();
    AcceptPayIds();
    _exchangeUrl = StartExchange();
    BuildServices();
    _objects->AddComponent<CloudWalletController>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
  }
  // Subscribes before it asks, so an early answer is not missed. Without an answer it fails the
  // test and returns -1, which matches no status the tests expect.
  int Verify(const std::string& payId) {
    std::optional<int> status;
    auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
        [&](const CloudWalletController::IDVerificationResponse& r) { status = r.status; });
    CloudWalletController::Instance()->VerifyCorvaniID(payId);
    EXPECT_TRUE(PumpUntil([&] { return status.has_value(); }));
    return status.value_or(-1);
  }
  int Claim(int index) { return Call("claimMicroTask", {{"index", std::to_string(index)}}).Status; }
  // A missing or non-numeric record reads as 0, the balance of a player who was never paid.
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    return v && v->is_number() ? v->get<double>() : 0;
  }
  // The fallback of -1 keeps a reply without a sum from passing as an empty ledger that agrees
  // with a zero balance.
  double LedgerSum() {
    return Call("test_ledger", {{"balance", CloudDataConstants::CS_PlayerUSDData}}).Reply.value("sum", -1.0);
  }
  // Sets both facts for the signed-in player at once, so a call also overwrites what an earlier
  // one said. A failed ASSERT ends this helper alone, not the test that called it.
  void ExchangeSays(bool signedUp, bool traded) {
    ASSERT_EQ(testsupport::SetExchange(
                  _exchangeUrl, "referral",
                  {{"subId", cloud::Authentication::PlayerId()}, {"signedUp", signedUp}, {"traded", traded}}),
              200);
  }
  std::string _exchangeUrl;
};

TEST_F(MicroTaskClaimsTest, TheExchangeTasksPayOnceInTheirOrderFromTheServicesFacts) {
  // A forged impact record (the client's save) and no word from the exchange: nothing.
  ImpactData forged;
  // Exactly the two facts that tasks 2 and 4 depend on. The save's own answer is ignored: whether
  // it is accepted or refused, the claims after it must be refused.
  forged.IsCorvaniSignup = forged.IsFirstTransferComplete = true;
  auto saved = Call("SaveObjectData", {{"SaveDataKey", CloudDataConstants::CS_PlayerImpactData},
                                       {"SaveDataValue", RecordJson::ToJson(forged)},
                                       {"SaveDataVersion", 0}});
  (void)saved;
  EXPECT_EQ(Claim(2), 403);
  EXPECT_EQ(Claim(4), 403);
  // The exchange fails: no answer changes nothing.
  ASSERT_EQ(testsupport::SetExchange(_exchangeUrl, "next", {{"mode", "status"}, {"status", 500}}), 200);
  // The true facts are already in place behind the scripted failure, so the 403 that follows comes
  // from the failed answer and not from a missing sign-up.
  ExchangeSays(true, true);
  EXPECT_EQ(Claim(2), 403);

  // Out of order: the trade is done at the exchange, but 3 is not paid yet.
  EXPECT_EQ(Claim(4), 403);
  EXPECT_EQ(Claim(2), 200);
  // The statuses differ on purpose: 403 is a claim whose condition is not met, 422 one that was
  // already paid.
  EXPECT_EQ(Claim(2), 422) << "paid once";
  EXPECT_EQ(Claim(3), 403) << "no verified pay id";
  auto stored = Stored(CloudDataConstants::CS_PlayerImpactData);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->value("IsCorvaniSignup", false)) << "the exchange's fact is mirrored";
  // After several refusals and one grant the balance is just the sign-up's price.
  EXPECT_NEAR(Dollars(), 0.25, 1e-6);

  // The verified pay id, then the trade: each pays its price once.
  ASSERT_EQ(Verify("123456789"), 200);
  EXPECT_EQ(Claim(3), 200);
  // Unlike tasks 2 and 4, a repeated verify claim answers 200 again. The balance check below
  // proves that the repeat added nothing: 0.25 + 0.5 + 1.0 = 1.75, with the 0.5 counted once.
  EXPECT_EQ(Claim(3), 200) << "a repeat answers the first grant";
  EXPECT_EQ(Claim(4), 200);
  EXPECT_EQ(Claim(4), 422);
  EXPECT_NEAR(Dollars(), 0.25 + 0.5 + 1.0, 1e-6);
  EXPECT_NEAR(LedgerSum(), Dollars(), 1e-6);
}

TEST_F(MicroTaskClaimsTest, ABareDollarCreditAndAStartedMatchPayNothing) {
  double before = Dollars();
  // The request id is used nowhere else in this test, so the refusal cannot come from a repeated
  // key. The status may be anything but 200; the unchanged balance is the real proof.
  auto bare = Call("increaseUSDBalance", {{"amount", 5}, {"requestId", "fresh-key-1"}});
  EXPECT_NE(bare.Status, 200);
  EXPECT_NEAR(Dollars(), before, 1e-9);
  // A start is not an end: task 0 waits for a match the service saw end.
  ASSERT_TRUE(Call("matchStarted", {{"matchId", "m-1"}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
  EXPECT_EQ(Claim(0), 403);
  EXPECT_NEAR(LedgerSum(), Dollars(), 1e-6);
}

TEST_F(MicroTaskClaimsTest, CashRallyPaysOnlyTheNextTaskFromProgressSinceTheLastClaim) {
  // Task 1 before task 0: refused whatever the progress.
  EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", 1}}).Status, 403);
  EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", 0}}).Status, 403) << "no match seen yet";
  testsupport::AllowShortMatches();
  // Plays one match from start to end. The service's clock is moved by 100 in between, which gives
  // the match a length in service time without a real wait. Each call needs its own match id.
  auto play = [&](const std::string& id) {
    ASSERT_TRUE(Call("matchStarted", {{"matchId", id}, {"mode", 0}, {"gameMode", 0}}).IsSuccess());
    AdvanceServiceClock(100);
    ASSERT_TRUE(Call("matchEnded", {{"matchId", id}, {"won", true}}).IsSuccess());
  };
  play("m-1");
  EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", 0}}).Status, 200);
  // Task 1 wants 3 hunt matches after that claim: the match before it does not count.
  play("m-2");
  play("m-3");
  // Two matches since the claim of task 0, m-2 and m-3. With m-1 there would be three, so a count
  // that ignored the last claim would wrongly pay here; m-4 is the third that counts.
  EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", 1}}).Status, 403);
  play("m-4");
  EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", 1}}).Status, 200);
  // The balance after both rally claims together, so the refused ones added nothing.
  EXPECT_NEAR(Dollars(), 0.1, 1e-6);
  EXPECT_NEAR(LedgerSum(), Dollars(), 1e-6);
}

}  // namespace

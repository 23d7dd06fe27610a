// The micro-task panel as a player sees it: each card from its task's state, the exchange sections'
// info blocks (collapsed at once, expanded over half a second), the move to the next section after
// a claim, the lucky wheel after the first-trade claim the service paid, and the welcome offer's
// countdown from the service's remaining time.
#include <gtest/gtest.h>

#include "../records/RecordsTestFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/GoogleSignIn.h"
#include "progression/LuckyWheelController.h"
#include "records/USDCloudSaveController.h"
#include "records/WelcomeOfferCloudSaveDataController.h"
#include "services/PlayerAuthCloudSaveController.h"
#include "services/RemoteConfigDataManager.h"
#include "tests/support/TestNames.h"
#include "wallet/CloudWalletController.h"
#include "wallet/MicroTaskController.h"
#include "wallet/MicroTaskTimeController.h"
#include "wallet/WalletPanelRequests.h"
#include "wallet/WalletStartup.h"

using namespace recordstest;
using Type = MicroTaskController::MicroTaskType;
using Card = MicroTaskController::CardState;
using CardView = MicroTaskController::CardView;
using Info = MicroTaskController::InfoState;
using Section = MicroTaskController::Section;

namespace {

// One call of ComposeCard with the complete view it must return. The view is compared as a whole,
// so a group switched by mistake fails the row as well.
struct CardRow {
  std::string Name;
  Card State;
  bool Expandable;
  CardView Expect;
};

class MicroTaskCards : public ::testing::TestWithParam<CardRow> {};

TEST_P(MicroTaskCards, ShowTheGroupsOfTheirState) {
  const CardRow& row = GetParam();
  // The scene's card before: every group on, so a rule that leaves one alone shows it.
  CardView scene{Card::Scene, "", true, true, true, true, true, false, 0.9f};
  // The result is built on the scene's view. The final 0.9 survives in the locked, completed and
  // no-rule rows and becomes 1 in the claimable and startable ones. The reward text is replaced in
  // each row, even where no rule applies.
  EXPECT_EQ(MicroTaskController::ComposeCard(row.State, "$1", row.Expandable, scene), row.Expect);
}

// The two claimable rows differ in Expandable alone, and their results differ in the first group
// alone. The startable row keeps that group without being expandable, and the completed row drops
// it although it is.
INSTANTIATE_TEST_SUITE_P(
    States, MicroTaskCards,
    ::testing::Values(
        CardRow{"locked", Card::Locked, false, {Card::Locked, "$1", false, false, false, false, true, false, 0.9f}},
        CardRow{
            "completed", Card::Completed, true, {Card::Completed, "$1", false, false, false, true, false, true, 0.9f}},
        CardRow{
            "claimable", Card::Claimable, false, {Card::Claimable, "$1", false, false, true, false, false, false, 1}},
        CardRow{"claimable expandable keeps its header",
                Card::Claimable,
                true,
                {Card::Claimable, "$1", true, false, true, false, false, false, 1}},
        CardRow{
            "startable", Card::Startable, false, {Card::Startable, "$1", true, true, false, false, false, false, 1}},
        CardRow{"no rule keeps the scene",
                Card::Scene,
                false,
                {Card::Scene, "$1", true, true, true, true, true, false, 0.9f}}),
    testsupport::RowName());

TEST(MicroTaskRewards, EveryCardShowsItsConfiguredPrice) {
  // Prices are looked up by task number: the first match takes entry 0 and the first trade entry
  // 4. An empty list gives "$0" instead of a read past its end. Unlike the headline total, a
  // card's price has no space after the dollar sign.
  const std::vector<float> prices{0.05f, 0.1f, 0.25f, 0.5f, 2.5f};
  EXPECT_EQ(MicroTaskController::RewardText(prices, Type::FirstMatch), "$0.05");
  EXPECT_EQ(MicroTaskController::RewardText(prices, Type::FirstTrade), "$2.5") << "not a fixed $ 50";
  EXPECT_EQ(MicroTaskController::RewardText({}, Type::Verify), "$0") << "a short list";
}

TEST(MicroTaskCountdown, ShowsThePartsAboveZero) {
  // 3725 is 3600 + 2 * 60 + 5, hence "1h 2m 5s". The space belongs to the hour and minute parts,
  // which is why 3600 gives "1h " with a trailing one. 90061 is a day, an hour, a minute and a
  // second, and the whole day is not shown. Zero and negative times give an empty text.
  const std::pair<int, std::string> rows[] = {{3725, "1h 2m 5s"},  {3600, "1h "}, {59, "59s"},
                                              {90061, "1h 1m 1s"}, {0, ""},       {-5, ""}};
  for (const auto& [seconds, text] : rows)
    EXPECT_EQ(MicroTaskTimeController::FormatRemaining(seconds), text) << seconds;
}

class MicroTaskPanelTest : public RecordsFixture {
 protected:
  // The order matters: the exchange runs before the services are built, the records are loaded
  // next, and the panel comes last, under the popup root that the app objects bring.
  void SetUp() override {
    RecordsFixture::SetUp();
    AcceptPayIds();
    _exchangeUrl = StartExchange();
    BuildServices();
    _objects->AddComponent<CloudWalletController>();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    WalletStartup::CreateAppObjects();
    // The main menu holds the panel; these tests run it without the menu.
    _panel = MicroTaskController::Create(WalletStartup::PopupRoot());
    ASSERT_NE(_panel, nullptr);
    // Overlay keeps just the latest request, so after a claim it tells whether the processing
    // panel was left open.
    _subs += WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
        [this](bool show, bool, const std::string&) { Overlay = show; });
  }
  void ExchangeSays(bool signedUp, bool traded) {
    ASSERT_EQ(testsupport::SetExchange(
                  _exchangeUrl, "referral",
                  {{"subId", cloud::Authentication::PlayerId()}, {"signedUp", signedUp}, {"traded", traded}}),
              200);
  }
  // Presses a card's claim and waits for the service's answer.
  int PressClaim(Type type) {
    std::optional<int> status;
    // Subscribed before the press, so even an immediate answer is caught. The handler does not
    // look at which task was answered, so press one card at a time.
    auto sub = CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe([&](const std::string&, int s) { status = s; });
    switch (type) {
      case Type::Signup:
        _panel->ClaimSignUpCorvani();
        break;
      case Type::Verify:
        _panel->ClaimIdVerifyTask();
        break;
      case Type::FirstTrade:
        _panel->ClaimFirstTrade();
        break;
      // Any type not named above presses the first-match card, the Google one included; the Google
      // test therefore calls its own claim.
      default:
        _panel->ClaimFirstMatch();
        break;
    }
    // A press that sends nothing gets no answer, so it fails here and returns -1. Tests of such
    // presses must call the panel directly.
    EXPECT_TRUE(PumpUntil([&] { return status.has_value(); }));
    return status.value_or(-1);
  }
  // Runs frames until the game clock has moved this far, so delays and animations are measured in
  // game time rather than in a count of frames.
  void RunFor(double seconds) {
    double end = engine::Time::GameTime() + seconds;
    PumpUntil([end] { return engine::Time::GameTime() >= end; });
  }
  const MicroTaskController::View& View() const { return _panel->State(); }

  std::string _exchangeUrl;
  MicroTaskController* _panel = nullptr;
  bool Overlay = false;
  // Declared last and so destroyed first, before the Overlay flag that its handler writes.
  engine::Subscriptions _subs;
};

TEST_F(MicroTaskPanelTest, ANewPlayerSeesTheSignUpExpandedThenTheVerifyAfterTheClaim) {
  _panel->OpenPanel(false);
  EXPECT_EQ(View().Shown, Section::Signup);
  // Opening starts the growth of the current section's block, while the other two are collapsed at
  // once.
  EXPECT_EQ(View().Infos, (std::array<Info, 3>{Info::Expanding, Info::Collapsed, Info::Collapsed}));
  EXPECT_EQ(View().Cards[2].State, Card::Startable);
  EXPECT_EQ(View().Cards[3].State, Card::Locked);
  EXPECT_EQ(View().Cards[4].State, Card::Locked);
  EXPECT_EQ(View().Cards[4].Reward, "$1");
  EXPECT_EQ(View().TotalReward, "$ 1.9");
  // The margin carries the clock past the end of the animation, so the check does not depend on
  // the exact frame that finishes it.
  RunFor(MicroTaskController::ExpandSeconds + 0.1);
  EXPECT_EQ(View().Infos[0], Info::Expanded);

  // Not signed up at the exchange: the service refuses, the overlay closes, the card stays.
  EXPECT_EQ(PressClaim(Type::Signup), 403);
  EXPECT_FALSE(Overlay);
  EXPECT_EQ(View().Cards[2].State, Card::Startable);

  ExchangeSays(true, false);
  EXPECT_EQ(PressClaim(Type::Signup), 200);
  // The claim's answer and the card's new state are waited for separately, so the test does not
  // demand that both arrive in the same frame.
  ASSERT_TRUE(PumpUntil([&] { return View().Cards[2].State == Card::Completed; }));
  EXPECT_TRUE(View().Cards[2].CompletedBackground);
  EXPECT_EQ(View().Shown, Section::Signup) << "the panel waits before it moves on";
  // Just past the delay on purpose: the verify block has begun to grow but needs half a second, so
  // it must still read Expanding below. A much longer wait would find it Expanded.
  RunFor(MicroTaskController::SkipDelaySeconds + 0.05);
  EXPECT_EQ(View().Shown, Section::Verify);
  EXPECT_EQ(View().Infos[0], Info::Collapsed);
  EXPECT_EQ(View().Infos[1], Info::Expanding);
  EXPECT_EQ(View().Cards[3].State, Card::Startable);
}

TEST_F(MicroTaskPanelTest, TheFirstTradeClaimOpensTheWheelOnlyWhenThePaymentIsAnswered) {
  // Both facts are true from the start, so the refusal of the trade below can come from the order
  // of the chain alone.
  ExchangeSays(true, true);
  _panel->OpenPanel(false);
  // Out of order: the service refuses the trade before the verified pay id; no wheel.
  EXPECT_EQ(PressClaim(Type::FirstTrade), 403);
  // The wheel may not have been created yet, which proves as well as a hidden one that nothing
  // opened it.
  EXPECT_TRUE(LuckyWheelController::Instance() == nullptr || !LuckyWheelController::Instance()->State().Shown);
  EXPECT_TRUE(View().PanelShown);

  EXPECT_EQ(PressClaim(Type::Signup), 200);
  std::optional<int> verified;
  auto sub = CloudWalletController::OnCorvaniIDVerificationResulted.Subscribe(
      [&](const CloudWalletController::IDVerificationResponse& r) { verified = r.status; });
  CloudWalletController::Instance()->VerifyCorvaniID("123456789");
  ASSERT_TRUE(PumpUntil([&] { return verified.has_value(); }));
  ASSERT_EQ(*verified, 200);
  // The verification changed the player's record on the service, so the local copy is updated and
  // waited for before the verify card is pressed.
  auto auth = Hub().PlayerAuthDataController->UpdateData();
  ASSERT_TRUE(PumpUntil([&] { return auth.IsDone(); }));
  EXPECT_EQ(PressClaim(Type::Verify), 200);
  EXPECT_EQ(PressClaim(Type::FirstTrade), 200);
  LuckyWheelController* wheel = LuckyWheelController::Instance();
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(wheel->State().Shown);
  EXPECT_EQ(wheel->State().ResultAmount, "1") << "the configured price of the trade";
  // The paid trade ends the offer: the panel makes way for the wheel and is marked expired.
  EXPECT_FALSE(View().PanelShown);
  EXPECT_TRUE(View().Expired);
  // Claimed: a second press sends nothing.
  int sent = 0;
  // Counts answers to the claim function rather than presses. The 0.2 seconds after the press give
  // a call that was wrongly sent time to come back.
  auto counted = CloudCodeManager::OnFunctionAnswered.Subscribe(
      [&](const std::string& f, const CloudCodeManager::CallResult&) { sent += f == "claimMicroTask"; });
  _panel->ClaimFirstTrade();
  RunFor(0.2);
  EXPECT_EQ(sent, 0);
}

TEST_F(MicroTaskPanelTest, TheGoogleCardSignsInAndTheServicePaysTheLinkedIdentityOnce) {
  struct Row {
    const char* Name;
    sdk::GoogleScript Outcome;
    // The overlay's requests in order: the text key of each one that shows it, and "hidden" for
    // each one that closes it.
    std::vector<std::string> Overlay;
    bool Done;
  };
  // The cancelled row has to run first. A successful sign-in sets IsGoogleSignedIn for the rest of
  // the test, and the cancelled row expects it to be false.
  const Row rows[] = {{"cancelled", sdk::GoogleScript::Cancelled, {"PRC5", "hidden"}, false},
                      {"signed in", sdk::GoogleScript::Success, {"PRC5", "PRC4", "hidden"}, true}};
  sdk::GoogleUser user{"google-4040", "sam@example.com", "Sam", "id-token-4040", "code-4040"};
  sdk::GoogleSignIn::SetIdentities({user});
  _panel->OpenPanel(false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    std::vector<std::string> overlay;
    auto sub = WalletPanelRequests::OnProcessingPanelRequested.Subscribe(
        [&](bool show, bool, const std::string& key) { overlay.push_back(show ? key : "hidden"); });
    sdk::GoogleSignIn::ScriptInteractive(r.Outcome);
    // The counter is not reset between rows, so each row checks its growth by one instead of a
    // fixed number.
    const int before = sdk::GoogleSignIn::InteractiveSignIns();
    _panel->SignUpGoogle();
    // A closing request ends both sequences, so waiting for it as the last entry collects the
    // whole list before it is compared.
    ASSERT_TRUE(PumpUntil([&] { return !overlay.empty() && overlay.back() == "hidden"; }));
    EXPECT_EQ(sdk::GoogleSignIn::InteractiveSignIns(), before + 1);
    EXPECT_EQ(overlay, r.Overlay);
    EXPECT_EQ(Hub().WelcomeOfferDataController->WelcomeOfferData.Data.IsGoogleSignedIn, r.Done);
  }
  // The sign-in's saves are finished before the claim, so the balance read below is not mixed up
  // with writes still on their way.
  ASSERT_TRUE(DrainSaves());
  // The service pays from the identity it linked, once.
  auto claim = [&] {
    std::optional<int> status;
    auto sub = CloudCodeManager::OnClaimMicroTaskCompleted.Subscribe([&](const std::string&, int s) { status = s; });
    _panel->ClaimGoogleTask();
    EXPECT_TRUE(PumpUntil([&] { return status.has_value(); }));
    return status.value_or(-1);
  };
  const double balance = Hub().USDDataController->USDData.Data;
  // Entry 1 is the Google task. Taking the price from the loaded config keeps the test valid when
  // the price changes, and at() throws if the list is too short.
  const double price = RemoteConfigDataManager::Instance()->GameConfigData.MicroTaskPrices.at(1);
  EXPECT_EQ(claim(), 200);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data - balance, price, 1e-4) << "the configured price";
  EXPECT_EQ(View().Cards[1].State, MicroTaskController::CardState::Completed);
  // Called directly and not through claim(), which would wait for an answer that a refused press
  // need not give.
  _panel->ClaimGoogleTask();
  engine::Engine::StepFrames(10);
  EXPECT_NEAR(Hub().USDDataController->USDData.Data - balance, price, 1e-4) << "a second press pays nothing";
}

TEST_F(MicroTaskPanelTest, TheCountdownFollowsTheServicesRemainingTime) {
  _panel->OpenPanel(false);
  auto* timer = MicroTaskTimeController::Instance();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return timer->State().Running; }));
  const int first = timer->State().RemainingTime;
  EXPECT_GT(first, 0);
  EXPECT_TRUE(timer->State().TimeShown);
  RunFor(3.0);
  // The remaining time is a whole number of seconds, so the three-second run may land one tick to
  // either side.
  EXPECT_NEAR(timer->State().RemainingTime, first - 3, 1);
  // The text is written before the counter goes down, so it shows one second more than
  // RemainingTime. With 3597 left in the counter the text is still that of 3598, "59m 58s".
  EXPECT_EQ(timer->State().Text, MicroTaskTimeController::FormatRemaining(timer->State().RemainingTime + 1));

  // The service says the offer is over: the countdown hides and the panel hears it.
  AdvanceServiceClock(first + 10.0);
  int expired = 0;
  auto sub = MicroTaskController::OnMicroTaskExpired.Subscribe([&] { ++expired; });
  // The first start was answered with time left. This one asks again after the service's clock has
  // passed the end by ten seconds, and its result is false because nothing remains to count.
  auto again = timer->StartTimer();
  ASSERT_TRUE(PumpUntil([&] { return again.IsDone(); }));
  EXPECT_FALSE(again.Result());
  EXPECT_FALSE(timer->State().TimeShown);
  EXPECT_FALSE(timer->State().Running);
  // The subscription was made just before this start, so the single notice belongs to it and is
  // not repeated.
  EXPECT_EQ(expired, 1);
}

}  // namespace

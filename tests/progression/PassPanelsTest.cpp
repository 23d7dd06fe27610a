// The season-pass and trophy-road panels: their rules (tiers, the premium track on the free
// thresholds, countdowns, the road's summary), their rows' claim buttons, and their claims through
// the flow against the embedded service: the row is marked at once, "Claiming Reward" closes on
// every answer, the reward panel shows what the service credited (a fixed trophy step at once at
// its maximum, a box when the service answered), and a refusal pays and shows nothing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/GameContext.h"
#include "common/TutorialEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "progression/PassRewardUIObject.h"
#include "progression/ProgressionFlow.h"
#include "progression/ProgressionRequests.h"
#include "progression/RewardManager.h"
#include "progression/RewardPanel.h"
#include "progression/SeasonPassControl.h"
#include "progression/SeasonPassOffers.h"
#include "progression/TrophyPassControl.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "records/SeasonPassProgressDataController.h"
#include "records/TrophyRoadProgressDataController.h"
#include "services/CloudCodeManager.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/OfferManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Look = PassRewardUIObject::Look;
using RT = Enums::RewardType;

// Tests the two panels in layers: Compose is fed plain values and its view compared, single rows
// and pop-ups are clicked without the records service, and last the whole claim path runs against
// the embedded service. On that path a claim marks the row, goes through the flow to the service,
// and the answer either opens the reward panel or takes the mark back. The bank copy on the client
// decides what looks claimable, while the service decides what is paid, and several tests set the
// two apart on purpose. Waits for an answer rely on a shared list of answered names that has to be
// cleared between two claims of the same function.
RewardPath Path(std::vector<int> thresholds) {
  RewardPath p;
  p.RoadValues = thresholds;
  for (size_t i = 0; i < thresholds.size(); ++i) {
    SingleRewardContent c;
    c.RewardContentType = Enums::RewardContentType::Single;
    // Row i gives gold from 10 * (i + 1) to 20 * (i + 1), so each row has its own amounts and its
    // minimum differs from its maximum: row 1 runs from 20 to 40.
    c.Reward.push_back({RT::Gold, 10.0f * float(i + 1), 20.0f * float(i + 1), 0});
    p.PathRewards.push_back(c);
  }
  return p;
}

// Reduces a track to its looks in row order, so that a whole track is compared in one expectation.
std::vector<Look> Looks(const std::vector<PassRewardUIObject::View>& rows) {
  std::vector<Look> out;
  for (const auto& r : rows) out.push_back(r.State);
  return out;
}

// The thresholds are out of order on purpose. With 250 points tier 1 (300) is not met but tier 2
// (200) is, so the tier is 2 and row 1 is unlocked along with it. The premium rows follow the same
// tier although each asks for 900.
TEST(SeasonPassRulesTest, TheTierIsTheLastSatisfiedAndThePremiumTrackUnlocksAtTheFreeThresholds) {
  SeasonPassControl::Input in;
  in.Season = 3;
  in.SeasonInForce = true;
  in.Free = Path({0, 300, 200});
  in.Premium = Path({900, 900, 900});  // its own thresholds are not consulted
  in.Points = 250;
  in.SecondsLeft = 5000;
  in.FreeClaimed = {true};
  // The last two arguments are the rows tapped but not yet answered, first free, then premium.
  SeasonPassControl::View v = SeasonPassControl::Compose(in, {}, {2});
  EXPECT_TRUE(v.SeasonShown);
  EXPECT_EQ(v.Tier, 2);
  EXPECT_EQ(v.TierText, "3");
  EXPECT_EQ(v.PointsText, "250/200") << "past the last tier the next value is the tier's own";
  EXPECT_EQ(Looks(v.Free), (std::vector<Look>{Look::Claimed, Look::Claimable, Look::Claimable}));
  EXPECT_EQ(Looks(v.Premium), (std::vector<Look>{Look::Claimable, Look::Claimable, Look::Claimed}))
      << "a tapped row shows claimed until the answer";
  EXPECT_EQ(v.Free[1].Value, "+40") << "a row shows the reward's maximum, never a roll";
  // Two claimable free rows and two claimable premium rows; the claimed and the tapped one are not
  // counted.
  EXPECT_EQ(v.ClaimNotifCount, 4);
  in.Points = 100;
  v = SeasonPassControl::Compose(in, {}, {});
  // With 100 points only the threshold 0 is met, so the next value shown is tier 1's 300.
  EXPECT_EQ(v.Tier, 0);
  EXPECT_EQ(v.PointsText, "100/300");
  EXPECT_EQ(Looks(v.Premium), (std::vector<Look>{Look::Claimable, Look::Locked, Look::Locked}));
}

// Fifty points would reach both tiers, so the empty view is due to the missing season alone. The
// second half turns this round: the season is in force but its free track has no rows.
TEST(SeasonPassRulesTest, WithoutASeasonInForceNothingIsShownOrClaimable) {
  SeasonPassControl::Input in;
  in.Season = 3;
  in.Free = Path({0, 10});
  in.Points = 50;
  SeasonPassControl::View v = SeasonPassControl::Compose(in, {}, {});
  EXPECT_FALSE(v.SeasonShown);
  EXPECT_TRUE(v.Free.empty());
  EXPECT_EQ(v.ClaimNotifCount, 0);
  in.SeasonInForce = true;
  in.Free = RewardPath{};
  EXPECT_FALSE(SeasonPassControl::Compose(in, {}, {}).SeasonShown) << "a season without a free track";
}

struct CountdownCase {
  std::string Name;
  int64_t Seconds;
  std::string Text;
};
class SeasonCountdownTest : public ::testing::TestWithParam<CountdownCase> {};
TEST_P(SeasonCountdownTest, DaysAndHoursThenSeasonEndInTheLastHour) {
  EXPECT_EQ(SeasonPassControl::DateText(GetParam().Seconds), GetParam().Text);
}
// Each part written ends with a space, and a part that is zero is left out. 90000 s is 86400 +
// 3600, so "1d 1h "; two days and 1800 s leave no full hour, so only "2d ". An hour exactly
// already counts as the last hour, which is why 3600 gives the end text and not "1h ".
INSTANTIATE_TEST_SUITE_P(Rows, SeasonCountdownTest,
                         ::testing::Values(CountdownCase{"FiveThousandSeconds", 5000, "1h "},
                                           CountdownCase{"AnHourLater", 1400, "Season END"},
                                           CountdownCase{"ExactlyAnHour", 3600, "Season END"},
                                           CountdownCase{"ADayAndAnHour", 90000, "1d 1h "},
                                           CountdownCase{"TwoDaysHalfAnHour", 2 * 86400 + 1800, "2d "}),
                         testsupport::RowName());

// Reaching a threshold exactly is enough: 50 trophies meet the 50 of row 1. The step text counts
// from one, so step 1 reads "2". The summary prefers a reached but unclaimed row, and only when
// there is none does it look ahead to the next threshold.
TEST(TrophyRoadRulesTest, TheSummaryOffersTheFirstClaimableRowElseTheNextStep) {
  const RewardPath road = Path({0, 50, 120});
  TrophyPassControl::View v = TrophyPassControl::Compose(road, {true}, 50, {});
  EXPECT_EQ(v.Step, 1);
  EXPECT_EQ(v.ClaimableIndex, 1);
  EXPECT_EQ(v.StepText, "2");
  EXPECT_EQ(v.TrophiesText, "50/50") << "the next value is the first claimable row's threshold";
  EXPECT_EQ(Looks(v.Rows), (std::vector<Look>{Look::Claimed, Look::Claimable, Look::Locked}));
  // Rows 0 and 1 are reached and claimed, so there is no claimable index (-1) and the value shown
  // is row 2's 120.
  v = TrophyPassControl::Compose(road, {true, true}, 70, {});
  EXPECT_EQ(v.ClaimableIndex, -1);
  EXPECT_EQ(v.StepText, "2");
  EXPECT_EQ(v.TrophiesText, "70/120") << "every reached step claimed: the next step's threshold";
  // The last argument holds the tapped rows: row 0 looks claimed though nothing is recorded as
  // claimed.
  v = TrophyPassControl::Compose(road, {}, 0, {0});
  EXPECT_EQ(Looks(v.Rows), (std::vector<Look>{Look::Claimed, Look::Locked, Look::Locked})) << "a tapped row";
}

TEST(PassRewardRowTest, ABoxShowsItsNameAndNoValueAndAHeroTokenItsHero) {
  SingleRewardContent box;
  box.RewardContentType = Enums::RewardContentType::BigBox;
  box.Name = "BOX_BIG";
  // The last two flags are claimed and locked. With both off the row is claimable; with both on,
  // further down, claimed decides.
  PassRewardUIObject::View v =
      PassRewardUIObject::Compose(&box, 2, 20, Enums::PlayerSavedDataType::TrophyReceived, false, false);
  EXPECT_TRUE(v.Box);
  EXPECT_EQ(v.Value, "");
  EXPECT_EQ(v.RewardType, RT::None);
  EXPECT_EQ(v.State, Look::Claimable);
  v = PassRewardUIObject::Compose(&box, 2, 20, Enums::PlayerSavedDataType::TrophyReceived, true, true);
  EXPECT_EQ(v.State, Look::Claimed) << "claimed wins over locked";
}

class PassRowButtonTest : public testsupport::PanelTest {};

// Only trophy-road, free and premium rows ask, and only while claimable.
TEST_F(PassRowButtonTest, OnlyAClaimableRowOfTheThreeTrackKindsAsks) {
  using T = Enums::PlayerSavedDataType;
  PassRewardUIObject* row = PassRewardUIObject::Create(engine::GameObject::Create("Rows")->GetTransform());
  std::vector<std::pair<T, int>> asked;
  auto sub = ProgressionRequests::OnPassRowClaimPressed.Subscribe([&](T t, int i) { asked.emplace_back(t, i); });
  SingleRewardContent gold;
  gold.Reward.push_back({RT::Gold, 5, 5, 0});
  // The fourth type is not a reward track. Its row is clicked like the others but must add
  // nothing, so the expected list below has three entries for four clicks.
  for (T type : {T::TrophyReceived, T::SeasonFreeReceived, T::SeasonPremiumReceived, T::SelectedMode}) {
    row->Apply(PassRewardUIObject::Compose(&gold, 1, 0, type, false, false));
    row->GetParts().Claim->Click();
  }
  // Same row and track as the first click, with only the locked flag changed, so the refusal can
  // come from nothing else.
  row->Apply(PassRewardUIObject::Compose(&gold, 1, 0, T::TrophyReceived, false, true));
  EXPECT_FALSE(row->GetParts().Claim->Click()) << "a locked row's button is off";
  EXPECT_EQ(asked, (std::vector<std::pair<T, int>>{
                       {T::TrophyReceived, 1}, {T::SeasonFreeReceived, 1}, {T::SeasonPremiumReceived, 1}}));
}

class PassTutorialScrollTest : public testsupport::PanelTest {};

// The tutorial's start scrolls to the first row and only then says the rows are displayed; the panel
// cannot close while it scrolls.
TEST_F(PassTutorialScrollTest, ThePanelsSayTheirRowsAreDisplayedOnceAfterTheScrollAndHoldTheirCloseUntilThen) {
  // Both panels are driven side by side because their waits differ: the road is done by the end of
  // a frame, the season pass only after 0.05 s.
  auto* menu = engine::GameObject::Create("Menu");
  SeasonPassControl* pass = SeasonPassControl::Create(menu->GetTransform());
  TrophyPassControl* road = TrophyPassControl::Create(menu->GetTransform());
  int passShown = 0, roadShown = 0;
  auto a = TutorialEvents::OnSeasonPassRewardsDisplayed.Subscribe([&] { ++passShown; });
  auto b = TutorialEvents::OnTrophyRoadDisplayed.Subscribe([&] { ++roadShown; });
  pass->Open();
  road->Open();
  pass->TutorialStart();
  road->TutorialStart();
  pass->TutorialStart();  // a second start while one runs changes nothing
  EXPECT_TRUE(pass->State().Scrolling);
  // The quests tab is off during the scroll, so the player cannot leave the rows the tutorial is
  // about to point at.
  EXPECT_FALSE(pass->State().QuestsTabEnabled);
  EXPECT_TRUE(road->State().Scrolling);
  pass->Close();
  road->Close();
  EXPECT_TRUE(pass->State().Shown) << "the season pass holds its close while the tutorial scrolls";
  EXPECT_TRUE(road->State().Shown) << "the road holds its close while the tutorial scrolls";
  EXPECT_EQ(passShown + roadShown, 0) << "nothing is displayed before the scroll";
  // Two frame steps have to stay below the season pass's 0.05 s, or the two panels could not be
  // told apart here.
  RunTo(engine::Time::GameTime() + 2 * engine::Time::FrameStep());
  EXPECT_EQ(roadShown, 1) << "the road is laid out by the end of the frame";
  EXPECT_FALSE(road->State().Scrolling);
  EXPECT_EQ(road->State().ScrollValue, 0);
  EXPECT_EQ(passShown, 0) << "the season pass waits 0.05 s";
  RunTo(engine::Time::GameTime() + 0.1);
  // One announcement although TutorialStart was called twice on the season pass.
  EXPECT_EQ(passShown, 1);
  EXPECT_EQ(roadShown, 1);
  EXPECT_FALSE(pass->State().Scrolling);
  EXPECT_TRUE(pass->State().QuestsTabEnabled);
  EXPECT_EQ(pass->State().ScrollValue, 0);
  // Asked again now that both scrolls are over, the closes go through.
  pass->Close();
  road->Close();
  EXPECT_FALSE(pass->State().Shown);
  EXPECT_FALSE(road->State().Shown);
}

// Types 7 and 9 open a chain and lead to 8 and 10, which end it.
struct OfferCase {
  std::string Name;
  int Type;
  int FollowUp;  // -1: the chain ends
};
class SeasonEndOfferCloseTest : public testsupport::PanelTest, public ::testing::WithParamInterface<OfferCase> {};

// Closing raises exactly one of two requests: the follow-up's view when there is one, or the end
// of the chain. It never counts as accepting, so nothing is asked to be paid in any of the four
// cases.
TEST_P(SeasonEndOfferCloseTest, ClosingAsksForTheFollowUpOrEndsTheChainAndPaysNothing) {
  SeasonPassOffers* offer = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
  std::vector<int> viewed, closed, paid;
  auto a = ProgressionRequests::OnOfferViewRequested.Subscribe([&](int t) { viewed.push_back(t); });
  auto b = ProgressionRequests::OnOfferClosed.Subscribe([&](int t) { closed.push_back(t); });
  auto c = ProgressionRequests::OnSeasonEndAccepted.Subscribe([&](int s) { paid.push_back(s); });
  offer->Initialize(GetParam().Type, "label");
  EXPECT_EQ(offer->State(), (SeasonPassOffers::View{true, true, GetParam().Type, "label", ""}));
  EXPECT_TRUE(offer->GetParts().Close->Click());
  // A closed pop-up keeps nothing of its type or label; its state is back to a default view.
  EXPECT_EQ(offer->State(), SeasonPassOffers::View{});
  if (GetParam().FollowUp >= 0) {
    EXPECT_EQ(viewed, std::vector<int>{GetParam().FollowUp});
    EXPECT_TRUE(closed.empty());
  } else {
    EXPECT_TRUE(viewed.empty());
    EXPECT_EQ(closed, std::vector<int>{GetParam().Type});
  }
  // Pressed after the close to show that the button no longer works, before the list of payments
  // is checked.
  EXPECT_FALSE(offer->GetParts().Accept->Click()) << "a closed pop-up accepts nothing";
  EXPECT_TRUE(paid.empty());
}

INSTANTIATE_TEST_SUITE_P(Types, SeasonEndOfferCloseTest,
                         ::testing::Values(OfferCase{"NonPremium", 7, 8}, OfferCase{"NonPremiumClose", 8, -1},
                                           OfferCase{"PremiumClaim", 9, 10}, OfferCase{"PremiumClaimClose", 10, -1}),
                         testsupport::RowName());

class SeasonEndOfferPulseTest : public testsupport::PanelTest {};

// The pop-up's entrance on game time: still for 0.1 s, up to 1.05 by 0.3 s, back to 1 by 0.375 s.
TEST_F(SeasonEndOfferPulseTest, ThePopUpPulsesOnGameTimeAfterItOpens) {
  SeasonPassOffers* offer = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
  // Starts away from time zero, so that a pulse measured from the start of the game and not from
  // the opening would fail.
  RunTo(1);
  offer->Initialize(9, "label");
  const double start = engine::Time::GameTime();
  struct Step {
    double At;
    float Scale, Within;  // the frame step's overshoot moves the value a little
  };
  // The values lie on two straight lines. At 0.2 s half of the rise from 0.1 to 0.3 is done, so
  // 1.025; at 0.29 s it is 0.19 / 0.2 of it, so 1.0475; 0.3375 s is halfway down from 0.3 to
  // 0.375. The fall is steeper, about 0.67 per second against 0.25 for the rise, so a frame's
  // overshoot moves it further and it gets the wider tolerance.
  for (const Step& s : std::vector<Step>{{0.05, 1, 1e-6f},
                                         {0.2, 1.025f, 0.005f},
                                         {0.29, 1.0475f, 0.005f},
                                         {0.3375, 1.025f, 0.012f},
                                         {0.5, 1, 1e-6f}}) {
    RunTo(start + s.At);
    SCOPED_TRACE(s.At);
    EXPECT_NEAR(offer->State().Scale, s.Scale, s.Within);
    // Compared exactly: the panel's real scale and the reported one must be the same number, not
    // just close.
    EXPECT_EQ(offer->GetParts().Panel->GetTransform().GetLocalScale().x, offer->State().Scale);
  }
}

class SeasonEndOfferChainTest : public testsupport::PanelTest {};

// The offer manager hears the season-end pop-up: closing offer 9 (or 7) shows its follow-up 10 (or
// 8) under the manager; closing the follow-up ends the chain and shows nothing; accepting shows no
// follow-up.
TEST_F(SeasonEndOfferChainTest, TheOfferManagerShowsTheFollowUpOfAClosedPopUpAndNothingAfterIt) {
  OfferManager* offers = OfferManager::CreateDefault();
  ASSERT_NE(offers->ParentTransform(), nullptr);
  std::vector<OfferType> viewed, closed;
  engine::Subscriptions subs;
  subs += OfferManager::OnOfferPanelView.Subscribe([&](OfferType t) { viewed.push_back(t); });
  subs += OfferManager::OnOfferPanelClosed.Subscribe([&](OfferType t) { closed.push_back(t); });
  // Finds the pop-up now under the manager's parent, or null. The frame is stepped first because a
  // closed pop-up is still found there until the frame has ended.
  auto shown = [&]() -> SeasonPassOffers* {
    engine::Engine::StepFrames(1);  // what was closed is gone
    return offers->ParentTransform()->GetGameObject().GetComponentInChildren<SeasonPassOffers>();
  };
  struct Chain {
    int First, FollowUp;
  };
  for (const Chain& c : {Chain{9, 10}, Chain{7, 8}}) {
    SCOPED_TRACE(c.First);
    viewed.clear();
    closed.clear();
    // Made under its own parent and not the manager's, so whatever shown() finds can only be a
    // pop-up the manager has put up itself.
    SeasonPassOffers* first = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
    first->Initialize(c.First, "Season 3");
    ASSERT_TRUE(first->GetParts().Close->Click());
    EXPECT_EQ(viewed, std::vector<OfferType>{static_cast<OfferType>(c.FollowUp)});
    SeasonPassOffers* next = shown();
    ASSERT_NE(next, nullptr) << "the follow-up pop-up shows";
    EXPECT_TRUE(next->State().Shown);
    EXPECT_EQ(next->State().OfferType, c.FollowUp);
    ASSERT_TRUE(next->GetParts().Close->Click());
    EXPECT_EQ(closed, std::vector<OfferType>{static_cast<OfferType>(c.FollowUp)});
    // Still the single view request from the first close; the follow-up's own close added none.
    EXPECT_EQ(viewed.size(), 1u) << "the chain ends at the follow-up";
    EXPECT_EQ(shown(), nullptr);
  }
  // Emptied so that the view request of the last chain is not taken for one caused by accepting.
  viewed.clear();
  SeasonPassOffers* accepted = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
  accepted->Initialize(9, "Season 3");
  // Type 9 would lead to 10 if it were closed, so the empty list sets accepting apart from
  // closing.
  accepted->AcceptPressed();
  EXPECT_TRUE(viewed.empty()) << "an accepted offer asks for no follow-up";
  EXPECT_EQ(shown(), nullptr);
}

// Runs the panels on loaded records with the flow and the reward manager in place, so a claim
// travels the whole way to the embedded service and back.
class PassPanelsServiceTest : public recordstest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    BuildServices();
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(DrainSaves());
    engine::Engine::StepFrames(30);
    ProgressionFlow::Ensure();
    Rewards = RewardManager::Ensure();
    // The name is stored whatever the result, which lets the tests wait for a refusal in the same
    // way as for a payment.
    _subs += CloudCodeManager::OnFunctionAnswered.Subscribe(
        [this](const std::string& function, const CloudCodeManager::CallResult&) { Answered.push_back(function); });
  }
  void TearDown() override {
    _subs.Clear();
    RecordsFixture::TearDown();
  }
  // Done once the function has been answered and the flow has no claim left running. An old entry
  // in Answered satisfies the first half, so clear the list before repeating a function.
  bool Answer(const std::string& function) {
    return recordstest::PumpUntil([&] {
      return std::count(Answered.begin(), Answered.end(), function) > 0 &&
             ProgressionFlow::Instance()->PendingClaim().IsDone();
    });
  }
  // Takes the service's numbers into the client's bank. It also overwrites the client's copy, so a
  // test that sets local values has to do so after this call.
  void Refresh() {
    ASSERT_EQ(recordstest::Await(Hub().BankDataController->UpdateData()), RecordReadOutcome::Fresh);
    engine::Engine::StepFrames(10);
  }
  // Adds up the maximum amounts of one reward type in the content last shown. It can still be read
  // after the panel is closed, which the replay check relies on.
  float Shown(RT type) const {
    float sum = 0;
    for (const SingleReward& r : Rewards->ShownReward().Reward)
      if (r.RewardType == type) sum += r.MaxAmount;
    return sum;
  }

  RewardManager* Rewards = nullptr;
  std::vector<std::string> Answered;

 private:
  engine::Subscriptions _subs;
};

TEST_F(PassPanelsServiceTest, ASeasonPassClaimMarksItsRowShowsWhatTheServiceCreditedAndClosesClaiming) {
  // A hundred battle tokens, so that tier 4, the first box this test needs, is within reach.
  EarnCounters(0, 100);
  Refresh();
  SeasonPassControl* pass = SeasonPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  std::vector<int> claimedHooks;
  auto hook = TutorialEvents::OnSeasonPassRewardClaimed.Subscribe([&](int i) { claimedHooks.push_back(i); });
  pass->Open();
  ASSERT_TRUE(pass->State().SeasonShown);
  const int season = pass->State().Season;
  EXPECT_EQ(season, GameContext::ActiveSeasonId());
  ASSERT_GT(pass->State().Free.size(), 4u);
  ASSERT_EQ(pass->State().Free[4].State, Look::Claimable);
  ASSERT_TRUE(pass->State().Free[4].Box) << "tier 4 is a box the service rolls";
  // Taken before the claim; what the service credits is measured as the difference to this.
  const int gold = Hub().BankDataController->BankData.Data.PlayerGold;

  // The row's own button, as the player presses it.
  pass->ClaimReward(4, false);
  // From here to the wait no answer has been pumped, so these checks see only what the press
  // itself does. The false above picks the free track.
  EXPECT_EQ(pass->State().Free[4].State, Look::Claimed) << "marked at once";
  EXPECT_TRUE(pass->State().ClaimingShown);
  EXPECT_EQ(claimedHooks, std::vector<int>{4});
  ASSERT_TRUE(Answer("claimSeasonPass"));
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(pass->State().ClaimingShown) << "\"Claiming Reward\" closes on the answer";
  EXPECT_TRUE(Rewards->IsRewardPanelOpen());
  EXPECT_FALSE(Rewards->ShownReward().Reward.empty()) << "the service's roll, not an empty box";
  // The box is rolled by the service, so the amount cannot be known beforehand; the test only
  // demands that the bank grew by just what the panel shows.
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold + int(Shown(RT::Gold)))
      << "the bank holds what the panel shows";
  EXPECT_EQ(pass->State().Free[4].State, Look::Claimed);

  // The same claim again: the service answers as it first did and nothing moves.
  Rewards->ClosePanel();
  // Kept to compare with the replay, which must not put another roll in its place.
  const float firstGold = Shown(RT::Gold);
  const int goldAfter = Hub().BankDataController->BankData.Data.PlayerGold;
  // Without this the first claim's entry would satisfy the next wait before the second answer
  // came.
  Answered.clear();
  // Raised as a request and not through the row, which is already claimed, so that the same claim
  // really reaches the service twice.
  ProgressionRequests::OnSeasonPassClaimRequested.Raise(season, 4, 0);
  ASSERT_TRUE(Answer("claimSeasonPass"));
  engine::Engine::StepFrames(30);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, goldAfter);
  EXPECT_EQ(Shown(RT::Gold), firstGold) << "the first answer again";
  EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "a replay shows nothing new";
  EXPECT_FALSE(pass->State().ClaimingShown);
}

// A step paid once and asked for again, by the grant's key or the claim's: the service answers as it
// first did, nothing moves, and the client tells the replay apart: no reward panel, no grant
// reported, the replay said.
TEST_F(PassPanelsServiceTest, AReplayedTrophyGrantOrClaimShowsNothingNewAndMovesNothing) {
  // Enough trophies for steps 0 and 1, one for each case below.
  EarnCounters(25, 0);
  Refresh();
  ProgressionFlow* flow = ProgressionFlow::Instance();
  // Each route has its own pair of counters, one for new payments and one for replays, so an
  // answer reported on the wrong side shows up in either number.
  int granted = 0, replayed = 0, shown = 0, claimReplayed = 0;
  engine::Subscriptions subs;
  subs += RewardManager::OnRewardGranted.Subscribe(
      [&](const SingleRewardContent&, RewardManager::RewardSource, const std::string&) { ++granted; });
  subs +=
      RewardManager::OnRewardReplayed.Subscribe([&](RewardManager::RewardSource, const std::string&) { ++replayed; });
  subs +=
      CloudCodeManager::OnTrophyRoadRewardGranted.Subscribe([&](const std::vector<SingleReward>&, int) { ++shown; });
  subs += CloudCodeManager::OnClaimReplayed.Subscribe([&](const std::string&) { ++claimReplayed; });
  // Send is called twice for a case and must ask for the same thing both times. The other
  // functions read live counters or state, so they are evaluated again at each check.
  struct Case {
    std::string Name;
    std::function<void()> Send;
    std::function<bool()> Done;
    std::function<int()> Reported;  // grants reported as new so far
    std::function<int()> Replays;
  };
  // The two routes wait on different things: a grant on the reward manager's pending grant, a
  // claim on the answered name plus the flow's pending claim. They use steps 0 and 1, because a
  // shared step would make the second case's first answer a replay already.
  const std::vector<Case> cases = {
      {"GrantOfStep0", [&] { Rewards->GainReward({}, true, RewardManager::RewardSource::TROPHYROAD, "0"); },
       [&] { return Rewards->PendingGrant().IsDone(); }, [&] { return granted; }, [&] { return replayed; }},
      {"ClaimOfStep1", [&] { flow->ClaimTrophyRoad(1); },
       [&] {
         return std::count(Answered.begin(), Answered.end(), "claimTrophyRoad") > 0 && flow->PendingClaim().IsDone();
       },
       [&] { return shown; }, [&] { return claimReplayed; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Answered.clear();
    c.Send();
    ASSERT_TRUE(recordstest::PumpUntil(c.Done));
    engine::Engine::StepFrames(30);
    // A precondition for the rest: if the first answer were not new, the second would prove
    // nothing.
    ASSERT_EQ(c.Reported(), 1) << "the first answer is new";
    EXPECT_TRUE(Rewards->IsRewardPanelOpen());
    EXPECT_EQ(c.Replays(), 0);
    Rewards->ClosePanel();
    // Refreshed before the bank is copied, so that the comparison starts from the service's own
    // numbers.
    Refresh();
    // A copy, not a reference, or the later refresh would change both sides of the comparison.
    const auto bank = Hub().BankDataController->BankData.Data;
    Answered.clear();
    c.Send();
    ASSERT_TRUE(recordstest::PumpUntil(c.Done));
    engine::Engine::StepFrames(30);
    Refresh();
    EXPECT_EQ(c.Replays(), 1) << "the second is the first answer again";
    // Still 1 from the first round, since the counters are not reset between the two sends.
    EXPECT_EQ(c.Reported(), 1) << "and not reported as a new grant";
    EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "nor shown";
    EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, bank.PlayerGold);
    EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerDiamond, bank.PlayerDiamond);
  }
  EXPECT_TRUE(Rewards->LastGrantPaid()) << "a replayed grant was paid, once";
}

TEST_F(PassPanelsServiceTest, ALockedTierIsNotSentAndARefusedClaimMakesItsRowClaimableAgain) {
  // Three tokens leave the last tier locked.
  EarnCounters(0, 3);
  Refresh();
  SeasonPassControl* pass = SeasonPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  pass->Open();
  ASSERT_TRUE(pass->State().SeasonShown);
  // The last free row. Its index is used on the premium track as well, which unlocks with the free
  // tiers.
  const int locked = static_cast<int>(pass->State().Free.size()) - 1;
  ASSERT_EQ(pass->State().Free[static_cast<size_t>(locked)].State, Look::Locked);
  pass->ClaimReward(locked, true);
  engine::Engine::StepFrames(30);
  // Frames have run since the press, so an answer would have had time to arrive.
  EXPECT_TRUE(Answered.empty()) << "a locked row sends nothing";
  // A local copy that claims more battle tokens than the service holds: the tier looks claimable,
  // the service refuses it, nothing is paid or shown and the row is claimable again.
  const int gold = Hub().BankDataController->BankData.Data.PlayerGold;
  // Changed on the client only, after the refresh, so the panel and the service now disagree about
  // the tokens.
  Hub().BankDataController->BankData.Data.BattleTokens = 100000;
  // The panel does not notice a record changed by hand; it has to be told to compose its rows
  // again.
  pass->UpdatePanel();
  ASSERT_EQ(pass->State().Premium[static_cast<size_t>(locked)].State, Look::Claimable);
  pass->ClaimReward(locked, true);
  // Marked before the answer even though the service is going to refuse; the mark alone proves no
  // payment.
  EXPECT_EQ(pass->State().Premium[static_cast<size_t>(locked)].State, Look::Claimed);
  // A refusal is an answer too and ends the wait.
  ASSERT_TRUE(Answer("claimSeasonPass"));
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "a refusal shows nothing";
  EXPECT_FALSE(pass->State().ClaimingShown);
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold);
  // Only the tap's mark has to be gone. Whether the row then reads claimable or locked depends on
  // the tokens the client holds after the answer.
  EXPECT_NE(pass->State().Premium[static_cast<size_t>(locked)].State, Look::Claimed)
      << "the refused row is not left claimed";
}

TEST_F(PassPanelsServiceTest, ATrophyStepIsShownAsTheServiceCreditedItAndARefusedOneIsClaimableAgain) {
  EarnCounters(25, 0);
  Refresh();
  TrophyPassControl* road = TrophyPassControl::Create(engine::GameObject::Create("Menu")->GetTransform());
  int opened = 0;
  auto hook = TutorialEvents::OnTrophyRoadOpen.Subscribe([&] { ++opened; });
  road->Open();
  EXPECT_EQ(opened, 1);
  // The test claims rows 0 and 2, so both have to be reached before anything else is checked.
  ASSERT_GE(road->State().Step, 2);
  const SingleRewardContent* first = RemoteConfigDataManager::Instance()->GetTrophyPathData().GetPathReward(0);
  // Row 0 has to be a plain reward and not a box, or its amount could not be told in advance
  // below.
  ASSERT_TRUE(first && first->RewardContentType == Enums::RewardContentType::Single);
  const int gold = Hub().BankDataController->BankData.Data.PlayerGold;

  road->ClaimReward(0);
  EXPECT_EQ(road->State().Rows[0].State, Look::Claimed) << "marked at once";
  EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "shown when the service answered, not before";
  ASSERT_TRUE(Answer("claimTrophyRoad"));
  engine::Engine::StepFrames(30);
  ASSERT_TRUE(Rewards->IsRewardPanelOpen());
  EXPECT_EQ(Shown(RT::Gold), first->Reward[0].MaxAmount) << "a fixed step at its maximum, never a roll";
  // The same maximum is credited and shown, so the panel and the bank agree to the coin.
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, gold + int(first->Reward[0].MaxAmount));
  Rewards->ClosePanel();

  // Row 2 calls the same function as row 0, so the first entry has to go before the next wait.
  Answered.clear();
  road->ClaimReward(2);
  EXPECT_FALSE(Rewards->IsRewardPanelOpen()) << "a box is the service's to roll";
  ASSERT_TRUE(Answer("claimTrophyRoad"));
  engine::Engine::StepFrames(30);
  ASSERT_TRUE(Rewards->IsRewardPanelOpen());
  // The contents of a box are not predictable, so the test asks only that there are some.
  EXPECT_FALSE(Rewards->ShownReward().Reward.empty());
  EXPECT_NE(Rewards->ShownReward().RewardContentType, Enums::RewardContentType::Single) << "shown as its chest";
  EXPECT_TRUE(Hub().TrophyRoadProgressController->IsPlayerClaimed(2));
  EXPECT_EQ(road->State().Rows[2].State, Look::Claimed);

  // A local copy that claims more trophies than the service holds: refused, nothing shown or paid,
  // and the row is claimable again once the answer is in.
  Rewards->ClosePanel();
  // Read after both paid claims, so the refusal is measured against their result.
  const int goldBefore = Hub().BankDataController->BankData.Data.PlayerGold;
  // Raised on the client only. Row 4 then looks reached, and the service, which still counts 25
  // trophies, refuses it.
  Hub().BankDataController->BankData.Data.PlayerTrophies = 100000;
  road->UpdatePanel();
  ASSERT_EQ(road->State().Rows[4].State, Look::Claimable);
  Answered.clear();
  road->ClaimReward(4);
  ASSERT_TRUE(Answer("claimTrophyRoad"));
  engine::Engine::StepFrames(30);
  EXPECT_FALSE(Rewards->IsRewardPanelOpen());
  EXPECT_EQ(Hub().BankDataController->BankData.Data.PlayerGold, goldBefore);
  // The mark of the tap never became a record of a claim.
  EXPECT_FALSE(Hub().TrophyRoadProgressController->IsPlayerClaimed(4));
  // Claimable and not locked, because the raised local trophies still reach the row once the tap's
  // mark is gone.
  EXPECT_EQ(road->State().Rows[4].State, Look::Claimable);
}

TEST_F(PassPanelsServiceTest, AcceptingTheSeasonEndOfferAsksOnceForTheSeasonBeforeAndNoFollowUp) {
  SeasonPassOffers* offer = SeasonPassOffers::Create(engine::GameObject::Create("Popups")->GetTransform());
  std::vector<int> paid, viewed;
  auto a = ProgressionRequests::OnSeasonEndAccepted.Subscribe([&](int s) { paid.push_back(s); });
  auto b = ProgressionRequests::OnOfferViewRequested.Subscribe([&](int t) { viewed.push_back(t); });
  // Read from the record instead of being written as a number, because the offer pays for the
  // season before the active one, whichever that is.
  const int active = Hub().PlayerProgressDataController->ProgressData.Data.ActiveSeasonID;
  // Type 9 has a follow-up when it is closed, so an empty view list below shows that accepting
  // took the other way.
  offer->Initialize(9, "label");
  offer->AcceptPressed();
  // The second press finds the pop-up already closed and adds no second request, so the season is
  // asked for only once.
  offer->AcceptPressed();
  EXPECT_EQ(paid, std::vector<int>{active - 1});
  EXPECT_TRUE(viewed.empty()) << "accepting shows nothing further";
  EXPECT_FALSE(offer->State().Shown);
}

}  // namespace

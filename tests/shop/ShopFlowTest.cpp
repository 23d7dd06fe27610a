// The shop flow against the embedded service: the build's sections in screen order with the Daily
// countdown the service reads back (not a fixed day); a card's press through to the service's
// charge and grant, the rewarded steps before a free claim, the store's answers for real money;
// the ladder's claims restored from the service; and the countdown texts.
#include <gtest/gtest.h>

#include <string>

#include "../records/RecordsTestFixture.h"
#include "common/ContentLoader.h"
#include "common/GameDataManager.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/TestStore.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/ShopCloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/ShopFlow.h"
#include "tests/support/TestNames.h"

using namespace recordstest;

namespace {

TEST(ShopCountdownText, ShowsHoursMinutesAndSecondsUnderAMinute) {
  struct Case {
    int Seconds;
    const char* Text;
  };
  const Case cases[] = {
      {90000, "Ends 1h "},   // a whole day is not shown
      {3661, "Ends 1h 1m"},  // seconds only under a minute
      {3600, "Ends 1h "},    //
      {61, "Ends 1m"},       //
      {59, "Ends 59s"},      //
      {0, "Ends"},           // nothing left
      {43200, "Ends 12h "},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Seconds));
    EXPECT_EQ(ShopFlow::CountdownText("Ends", c.Seconds), c.Text);
  }
}

class ShopFlowTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    sdk::TestStore::Reset();
    BuildServices();
    auto* data = engine::GameObject::Create("Data")->AddComponent<GameDataManager>();
    ASSERT_TRUE(ContentLoader::LoadInto(*data, engine::Application::ContentPath()).empty());
    ASSERT_TRUE(StartUpToRecordsLoaded());
    // Made after the records loaded: the ad SDK is started by hand.
    AdManager::CreateDefault()->StartSdk();
    OfferManager::CreateDefault();
    Flow = ShopFlow::CreateDefault();
  }
  void TearDown() override {
    sdk::TestStore::Reset();
    RecordsFixture::TearDown();
  }
  void Fund(Enums::RewardType type, int amount) {
    auto r = Call("updateBankData",
                  {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Reply.dump();
    Await(Hub().BankDataController->UpdateData());
  }
  const PlayerBankData& Bank() { return Hub().BankDataController->BankData.Data; }
  ShopFlow* Flow = nullptr;
};

TEST_F(ShopFlowTest, TheBuildFollowsTheRemoteOrderAndTheDailyCountdownIsTheServicesTime) {
  ShopModel model = Await(Flow->Build());
  const auto& order = RemoteConfigDataManager::Instance()->RandomlyRemoteShopData.ContentTypes;
  ASSERT_EQ(model.Sections.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(model.Sections[i].Type, order[i]);
  const ShopSectionModel& daily = model.Sections.front();
  ASSERT_EQ(daily.Type, Enums::ShopContentType::Daily);
  ASSERT_TRUE(daily.CountdownSeconds);
  // The fixture's clock is 12:00 UTC: the period ends at midnight.
  EXPECT_GT(*daily.CountdownSeconds, 43000);
  EXPECT_LE(*daily.CountdownSeconds, 43200);
  // A first build stores the catalogue's own Daily items with the service.
  const auto& catalogue = GameDataManager::Instance()->Content().Shop.ShopContentList.front().PurchasedItems;
  ASSERT_EQ(daily.Cards.size(), catalogue.size());
  for (size_t i = 0; i < catalogue.size(); ++i) EXPECT_EQ(daily.Cards[i].Item.Key, catalogue[i].Key);
  EXPECT_GT(model.Badge, 0) << "the free Daily card counts";
  // The special sections show their own card and no ordinary cards; the held products do not sell.
  for (const ShopSectionModel& s : model.Sections) {
    if (s.Type == Enums::ShopContentType::NoAds || s.Type == Enums::ShopContentType::SeasonPass) {
      ASSERT_TRUE(s.Special) << engine::EnumToString(s.Type);
      EXPECT_TRUE(s.Cards.empty());
      EXPECT_FALSE(s.Special->ButtonActs);
    }
    if (s.Type == Enums::ShopContentType::SeasonPass) EXPECT_EQ(s.Special->Texts.front(), "CLA3");
  }
  // A second build within the period keeps the stored items.
  ShopModel again = Await(Flow->Build());
  EXPECT_EQ(again.Sections.front().Cards, daily.Cards);
}

TEST_F(ShopFlowTest, APressGoesThroughTheServiceAndTheCardShowsItsGrant) {
  Await(Flow->Build());
  Fund(Enums::RewardType::Diamond, 60);
  struct Case {
    const char* Name;
    Enums::ShopContentType Section;
    const char* Key;
    std::optional<sdk::StoreAnswer> Store;
    bool Granted;
    int Status;
    int Gold, Diamonds;  // after the press
  };
  const Case cases[] = {
      {"gold pack for diamonds", Enums::ShopContentType::Gold, "gold_pack_small", {}, true, 200, 1000, 10},
      {"unaffordable: not sent", Enums::ShopContentType::Gold, "gold_pack_small", {}, false, 0, 1000, 10},
      {"store cancelled", Enums::ShopContentType::Gems, "gems_pack_small", sdk::StoreAnswer::Cancelled, false, 0, 1000,
       10},
      {"store pending", Enums::ShopContentType::Gems, "gems_pack_small", sdk::StoreAnswer::Pending, false, 0, 1000, 10},
      {"store failed", Enums::ShopContentType::Gems, "gems_pack_small", sdk::StoreAnswer::Failed, false, 0, 1000, 10},
      {"store ok", Enums::ShopContentType::Gems, "gems_pack_small", sdk::StoreAnswer::Ok, true, 200, 1000, 90},
      {"free Daily gold after its rewarded step",
       Enums::ShopContentType::Daily,
       "daily_free_gold",
       {},
       true,
       200,
       1100,
       90},
      {"free Daily gold used up", Enums::ShopContentType::Daily, "daily_free_gold", {}, false, 409, 1100, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Store) sdk::TestStore::SetNextAnswer(*c.Store);
    PurchaseOutcome o = Await(Flow->Buy(c.Section, c.Key));
    EXPECT_EQ(o.Granted, c.Granted) << o.Message;
    EXPECT_EQ(o.Status, c.Status) << o.Message;
    if (c.Granted) EXPECT_FALSE(o.Rewards.empty());
    EXPECT_EQ(Bank().PlayerGold, c.Gold);
    EXPECT_EQ(Bank().PlayerDiamond, c.Diamonds);
  }
  EXPECT_TRUE(sdk::TestStore::Unfinished().empty()) << "every answered receipt is finished";
  // The card reads its buys from the shop record the flow counted.
  EXPECT_EQ(Hub().ShopDataController->GetShopDataBuyCount(Enums::ShopContentType::Daily, "daily_free_gold"), 1);
}

TEST_F(ShopFlowTest, AnUnansweredReceiptIsSentAgainAtTheNextStartAndGrantedOnce) {
  // The store charged but the app ended before the service answered.
  auto purchase = sdk::TestStore::Purchase("gems_pack_small", cloud::Authentication::PlayerId());
  ASSERT_TRUE(purchase.Receipt);
  EXPECT_EQ(Await(Flow->ResumeUnfinishedPurchases()), 1);
  EXPECT_EQ(Bank().PlayerDiamond, 80);
  EXPECT_TRUE(sdk::TestStore::Unfinished().empty());
  EXPECT_EQ(Await(Flow->ResumeUnfinishedPurchases()), 0);
  EXPECT_EQ(Bank().PlayerDiamond, 80);
}

TEST_F(ShopFlowTest, TheLadderIndexIsTheServicesAndAStepIsClaimedOnce) {
  LadderModel ladder = Await(Flow->BuildLadder());
  ASSERT_TRUE(ladder.Built);
  EXPECT_EQ(ladder.Index, 0);
  EXPECT_GE(ladder.Period, 0);
  ASSERT_GE(ladder.Path.PathRewards.size(), 2u);
  PurchaseOutcome first = Await(Flow->ClaimLadderStep());
  ASSERT_TRUE(first.Granted) << first.Message;
  EXPECT_EQ(Flow->Ladder().Index, 1);
  // Cleared preferences: the index comes back from the service, and the same step is not paid again.
  PlayerPrefsManager::DeleteAll();
  LadderModel rebuilt = Await(Flow->BuildLadder());
  EXPECT_EQ(rebuilt.Index, 1);
  EXPECT_EQ(engine::json::WriteValue(rebuilt.Path), engine::json::WriteValue(ladder.Path)) << "the stored roll";
  const int gold = Bank().PlayerGold;
  auto replay = Call("claimRewardLadder", {{"step", 0}, {"period", rebuilt.Period}});
  EXPECT_EQ(replay.Reply.value("status", 0), 200) << "a replay answers the first grant";
  Await(Hub().BankDataController->UpdateData());
  EXPECT_EQ(Bank().PlayerGold, gold);
}

TEST_F(ShopFlowTest, AFinishedLadderWaitsForTheNextPeriodAndAnUnfinishedOneKeepsItsRoll) {
  LadderModel ladder = Await(Flow->BuildLadder());
  ASSERT_TRUE(ladder.Built);
  const size_t steps = ladder.Path.PathRewards.size();
  for (size_t i = 0; i < steps; ++i) ASSERT_TRUE(Await(Flow->ClaimLadderStep()).Granted) << "step " << i;
  EXPECT_TRUE(Flow->Ladder().Finished);
  EXPECT_FALSE(Await(Flow->ClaimLadderStep()).Granted) << "nothing past the big reward";
  // A restart the same day: the completion screen with the service's hours left (noon: 11 whole hours).
  LadderModel same = Await(Flow->BuildLadder());
  EXPECT_TRUE(same.Finished);
  EXPECT_EQ(same.HoursLeft, 11);

  // Past midnight a finished ladder starts anew at 0 in a new period.
  engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddHours(13));
  LadderModel next = Await(Flow->BuildLadder());
  EXPECT_EQ(next.Index, 0);
  EXPECT_GT(next.Period, ladder.Period);
  ASSERT_TRUE(Await(Flow->ClaimLadderStep()).Granted);

  // An unfinished ladder whose period ended keeps its rolled path for the next period.
  engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddDays(1));
  LadderModel kept = Await(Flow->BuildLadder());
  EXPECT_EQ(engine::json::WriteValue(kept.Path), engine::json::WriteValue(next.Path));
  EXPECT_GT(kept.Period, next.Period);
  EXPECT_EQ(kept.Index, 0) << "claims count per period";
}

}  // namespace

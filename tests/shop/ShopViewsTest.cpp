// The shop's views against the embedded service: the page's sections and the Daily countdown, a
// card's press through the confirm panel to the service's grant (or its refusal: the fail effect
// and nothing changed), and the free-rewards ladder's rows; what they send to analytics. The card
// rules (price, marks, what a press asks) are tables without objects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../services/AnalyticsFixture.h"
#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "platform/engine/Guid.h"
#include "platform/sdk/TestStore.h"
#include "progression/PiggyWheel.h"
#include "records/CloudDataConstants.h"
#include "records/HeroesProgressCloudSaveDataController.h"
#include "records/PlayerBankCloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerStatsCloudDataController.h"
#include "records/ShopCloudSaveController.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/OfferPanel.h"
#include "shop/PiggyWheelShopCards.h"
#include "shop/Requests.h"
#include "shop/RewardLadderPanel.h"
#include "shop/RewardedHeroOffer.h"
#include "shop/ShopContentUI.h"
#include "shop/ShopFlow.h"
#include "shop/ShopPanel.h"
#include "shop/SingleShopItem.h"
#include "shop/SkipAdsSelection.h"
#include "shop/StoreOfferPanel.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

// Checks the shop's views in two ways. Table tests hand prepared models to static functions of the
// cards and the page, while the fixture's tests run a started game against the service and press
// real buttons. A fixture test calls Start first, which fills Flow and Page; it then presses a
// button, pumps frames until the answer event is raised, and compares a view's whole State() with
// an expected value. The views and the managers talk through static events and singletons, so
// order matters: subscribe before pressing, and build again after changing data that a build
// reads. The PrintTo overloads give gtest readable text for a mismatch.
void PrintTo(const SingleShopItem::View& v, std::ostream* os) {
  *os << "{" << v.Key << " price '" << v.Price << "' red " << v.PriceRed << " value '" << v.Value << "' left '"
      << v.BuysLeft << "' watch '" << v.Watch << "' free " << v.FreeMark << " claimed " << v.Claimed << " acts "
      << v.ButtonActs << " grant '" << v.Grant << "' effect " << static_cast<int>(v.LastEffect) << "}";
}
// The cards appear as a number, without their keys, and Special is left out. When two printed
// views look the same, the difference lies in one of those.
void PrintTo(const ShopContentUI::View& v, std::ostream* os) {
  *os << "{type " << static_cast<int>(v.Type) << " shown " << v.Shown << " title " << v.Title << " time '" << v.TimeText
      << "' rows " << v.Rows << " cards " << v.CardKeys.size() << "}";
}
// A row prints as its step, a colon and the number of its state, so a shifted window of rows can
// be told from a changed state.
void PrintTo(const RewardLadderPanel::View& v, std::ostream* os) {
  *os << "{shown " << v.Shown << " rows";
  for (const auto& r : v.Rows) *os << " " << r.Step << ":" << static_cast<int>(r.State);
  *os << " progress " << v.Progress << " mega acts " << v.MegaActs << " end " << v.EndShown << " complete "
      << v.CompleteShown << " grant '" << v.Grant << "' effect " << static_cast<int>(v.LastEffect) << "}";
}

namespace {

using recordstest::Await;
using Section = Enums::ShopContentType;
using CardView = SingleShopItem::View;
using Press = SingleShopItem::Press;

// Builds a catalogue item with one single reward. A negative buys means no limit, which is how
// Card reads it. The default reward is 100 gold, hence the value text "100" throughout the first
// table.
PurchaseItem Item(const std::string& key, Enums::CostType cost, float price, int buys, int watches,
                  Enums::RewardType type = Enums::RewardType::Gold, float amount = 100) {
  PurchaseItem item;
  item.Key = key;
  item.CostType = cost;
  item.CostValue = price;
  item.BuyCount = buys;
  item.WatchCount = watches;
  item.Reward.RewardContentType = Enums::RewardContentType::Single;
  item.Reward.Reward = {SingleReward{type, amount, amount, 0}};
  return item;
}

// Derives the counts from the item and what was bought, but takes the price text and affordability
// as given, so a table row can pair them freely. With a limit of 1 and 1 bought, BuysLeft is 0 and
// Claimed is true; with a limit of -1 and 4 bought, BuysLeft stays -1 and Claimed is false.
ShopCardModel Card(PurchaseItem item, std::string price, bool affordable, int bought, int watched) {
  ShopCardModel card;
  card.Item = std::move(item);
  card.PriceText = std::move(price);
  card.Affordable = affordable;
  card.Bought = bought;
  card.Watched = watched;
  // The -1 is passed on as the mark for no limit. The clamp matters when more was bought than the
  // limit allows: 1 - 3 would give -2, which could be mistaken for that mark.
  card.BuysLeft = card.Item.BuyCount < 0 ? -1 : std::max(0, card.Item.BuyCount - bought);
  // The first test keeps unlimited items out: without it 0 >= -1 would hold and a card with no
  // limit would count as used up from the start.
  card.Claimed = card.Item.BuyCount >= 0 && bought >= card.Item.BuyCount;
  return card;
}

// Runs each model through PressOf twice, once as a card in the shop and once as a card in the
// confirm panel, and through Compose once. The section is Daily throughout, so the differences
// between rows come from the model alone.
TEST(ShopCardRules, ThePriceTheMarksAndWhatAPressAsks) {
  using C = Enums::CostType;
  struct Case {
    const char* Name;
    ShopCardModel Model;
    Press InShop, InConfirm;
    CardView Expect;
  };
  // The expected views list key, price, red, value, buys left, watch, free mark, claimed, acts,
  // grant and effect, in that order. An unlimited item has an empty buys-left text, and 2 watched
  // of 3 gives "2/3". Being used up blanks the price, the watch text and the free mark. In the
  // unaffordable row ButtonActs is false while the press still asks to buy, so that flag does not
  // mean a press is ignored.
  const Case cases[] = {
      {"affordable gold price: the confirm panel first",
       Card(Item("a", C::Gold, 300, 1, 0), "300", true, 0, 0),
       Press::Confirm,
       Press::Buy,
       {"a", "300", false, "100", "1", "", false, false, true, "", {}}},
      {"unaffordable: red, the flow routes it to the currency offer",
       Card(Item("b", C::Diamond, 50, -1, 0), "50", false, 0, 0),
       Press::Buy,
       Press::Buy,
       {"b", "50", true, "100", "", "", false, false, false, "", {}}},
      {"free card with rewarded steps",
       Card(Item("c", C::Gold, 0, 1, 3), "FREE", true, 0, 2),
       Press::Buy,
       Press::Buy,
       {"c", "FREE", false, "100", "1", "2/3", true, false, true, "", {}}},
      {"used up: claimed, a press does nothing",
       Card(Item("d", C::Gold, 0, 1, 1), "FREE", true, 1, 0),
       Press::Nothing,
       Press::Nothing,
       {"d", "", false, "100", "0", "", false, true, false, "", {}}},
      {"real money the store sells",
       Card(Item("e", C::IAP, 1, -1, 0), "$0.99", true, 4, 0),
       Press::Buy,
       Press::Buy,
       {"e", "$0.99", false, "100", "", "", false, false, true, "", {}}},
      {"real money without a product: does not act, not red",
       Card(Item("f", C::IAP, 1, 1, 0), "", false, 0, 0),
       Press::Nothing,
       Press::Nothing,
       {"f", "", false, "100", "1", "", false, false, false, "", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The second argument says whether the card sits in the confirm panel. There an affordable
    // gold card must answer Buy; if it answered Confirm again, the purchase would never reach the
    // flow.
    EXPECT_EQ(SingleShopItem::PressOf(c.Model, false), c.InShop);
    EXPECT_EQ(SingleShopItem::PressOf(c.Model, true), c.InConfirm);
    EXPECT_EQ(SingleShopItem::Compose(c.Model, Section::Daily), c.Expect);
  }
}

// The text depends on the section and the reward type together. Diamonds are split into two halves
// in Gems and Offer, so 80 becomes 40 + 40 and 300 becomes 150 + 150, while gold in the same Offer
// section stays whole.
TEST(ShopCardRules, TheValueTextBySectionAndReward) {
  using R = Enums::RewardType;
  struct Case {
    const char* Name;
    Section Where;
    R Type;
    float Amount;
    const char* Text;
  };
  const Case cases[] = {
      {"gems in halves", Section::Gems, R::Diamond, 80, "<color=#DF40FF>40 + <color=#FFFFFF>40"},
      {"an offer's diamonds in halves", Section::Offer, R::Diamond, 300, "<color=#DF40FF>150 + <color=#FFFFFF>150"},
      {"an offer's gold as it is", Section::Offer, R::Gold, 5000, "5000"},
      {"piggy-wheel spins", Section::PiggyWheel, R::PiggyWheel, 3, "3 Spin"},
      {"hero tokens", Section::Heroes, R::CharacterToken, 10, "+10"},
      {"gold", Section::Gold, R::Gold, 1000, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cost, price and limits are the same for each row, so type, amount and section are what
    // varies.
    EXPECT_EQ(SingleShopItem::ValueText(Item("k", Enums::CostType::Gold, 1, -1, 0, c.Type, c.Amount), c.Where), c.Text);
  }
  PurchaseItem box = Item("box", Enums::CostType::Gold, 1, -1, 0);
  // Replaces the whole reward, including the single reward that Item put in. With that list empty
  // there is no amount to write.
  box.Reward = {{}, "BOX_REGULAR", Enums::RewardContentType::RegularBox};
  EXPECT_EQ(SingleShopItem::ValueText(box, Section::Regular), "") << "a box shows its name, no amount";
}

// RowCount rounds up, so a fourth card opens a second row, and it must answer 0 for zero cards a
// row instead of dividing by it. The scroll values fit 1 - (index + 1) / count: index 0 of 4 gives
// 0.75 and index 3 gives 0. A section missing from the order gives a result that tests false.
TEST(ShopPageRules, RowsAndTheScrollToASection) {
  EXPECT_EQ(ShopContentUI::RowCount(3, 3), 1);
  EXPECT_EQ(ShopContentUI::RowCount(4, 3), 2);
  EXPECT_EQ(ShopContentUI::RowCount(0, 3), 0);
  EXPECT_EQ(ShopContentUI::RowCount(5, 0), 0) << "no cards a row: no rows";
  const std::vector<Section> order = {Section::Daily, Section::Heroes, Section::Regular, Section::Gems};
  // Comparing floats exactly works here because quarters have an exact binary form. An order of
  // three or five sections would need a tolerant comparison.
  EXPECT_EQ(ShopPanel::ScrollValueOf(order, Section::Daily), 0.75f) << "the first section sits at the top";
  EXPECT_EQ(ShopPanel::ScrollValueOf(order, Section::Gems), 0.0f);
  EXPECT_FALSE(ShopPanel::ScrollValueOf(order, Section::Gold));
}

// Set-up is split in two: SetUp prepares the store, analytics and content, and Start, called by
// the test itself, loads the records and builds the page. That gap lets a test set the clock
// before the first build reads it.
class ShopViewsTest : public recordstest::AnalyticsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    sdk::TestStore::Reset();
    BuildAnalytics();
    // The game data has to be in place before Start builds the shop; the hero offer test also
    // reads a hero's name from it.
    auto* data = engine::GameObject::Create("Data")->AddComponent<GameDataManager>();
    ASSERT_TRUE(ContentLoader::LoadInto(*data, engine::Application::ContentPath()).empty());
  }
  // Brings the game up in order: records, analytics, ads and offers, then the flow, and the page
  // last because it asks the flow for a build as soon as it runs.
  void Start() {
    ASSERT_TRUE(StartUpToRecordsLoaded());
    ASSERT_TRUE(recordstest::PumpUntil([] { return CloudAnalyticsController::Instance()->IsInited(); }));
    AdManager::CreateDefault()->StartSdk();
    OfferManager::CreateDefault();
    Flow = ShopFlow::CreateDefault();
    Canvas = engine::GameObject::Create("Canvas");
    int builds = 0;
    // Subscribed before the page is created, so that the page's own first build cannot be missed.
    auto built = ShopFlow::OnShopBuilt.Subscribe([&builds](const ShopModel&) { ++builds; });
    Page = ShopPanel::Create(Canvas->GetTransform());
    // The page asks for its own build when it starts with the records loaded.
    ASSERT_TRUE(recordstest::PumpUntil([&builds] { return builds > 0; }));
    // Taken last, so the mark lies behind whatever start-up and the first build have written to
    // the sink.
    SinkStart = cloud::AnalyticsSink::SizeOf(SinkPath());
  }
  // The test store is static state, so it is reset on both sides of a test; ownership or
  // transactions left by one test must not reach another.
  void TearDown() override {
    sdk::TestStore::Reset();
    RecordsFixture::TearDown();
  }
  // Changes the balance at the service, past the shop, then reads the bank again because Bank()
  // returns the client's copy. Cards already on the page are not built here, so a test that needs
  // them affordable funds first and builds afterwards.
  void Fund(Enums::RewardType type, int amount) {
    auto r = Call("updateBankData",
                  {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", engine::NewGuid()}});
    ASSERT_TRUE(r.IsSuccess() && r.Reply == true) << r.Reply.dump();
    Await(Hub().BankDataController->UpdateData());
  }
  // A reference to the live client copy, which changes with purchases and re-reads. Copy a number
  // out of it before a press if it is to be compared afterwards.
  const PlayerBankData& Bank() { return Hub().BankDataController->BankData.Data; }
  // Returns null when the page has no view for the section, which tests also use to prove a
  // section hidden. A new build makes new views, so look the section up again after one.
  ShopContentUI* SectionView(Section type) {
    for (ShopContentUI* s : Page->SectionViews())
      if (s->State().Type == type) return s;
    return nullptr;
  }
  // Searches the first page only. Null can mean that the section is not shown or that it holds no
  // card with this key.
  SingleShopItem* CardOn(Section type, const std::string& key) {
    if (ShopContentUI* s = SectionView(type))
      for (SingleShopItem* c : s->Cards())
        if (c->Card().Item.Key == key) return c;
    return nullptr;
  }
  // A press whose answer the flow gives over frames: pumps until it came.
  template <class Event>
  void PressAndWait(engine::Button& button, Event& answered) {
    // The subscription comes before the click because an answer may arrive within the click
    // itself. Whichever answer is raised on the event ends the wait, so one purchase at a time
    // should be under way.
    int answers = 0;
    auto sub = answered.Subscribe([&answers](const PurchaseOutcome&) { ++answers; });
    // Click returns false for a button that takes no press, such as a locked ladder row, so the
    // helper fails here instead of pumping for an answer that cannot come.
    ASSERT_TRUE(button.Click());
    ASSERT_TRUE(recordstest::PumpUntil([&] { return answers > 0; }));
  }
  int Count(const std::string& name) {
    int n = 0;
    for (const auto& line : Lines()) n += line["name"] == name ? 1 : 0;
    return n;
  }

  // Null until Start has run. These are plain pointers, and the fixture does not delete them.
  ShopFlow* Flow = nullptr;
  engine::GameObject* Canvas = nullptr;
  ShopPanel* Page = nullptr;
};

// Follows the countdown across the service's midnight and checks that the page replaces its views
// with a new day's. The page's sections are compared with the built model, not with a fixed list,
// so a change in the content's sections does not break that part.
TEST_F(ShopViewsTest, ThePageShowsTheVisibleSectionsAndTheDailyCountdownRunsToARefresh) {
  // A minute and a second before the service's midnight.
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2027, 2, 10, 23, 58, 59));
  // Must follow the clock setting above, because the countdown is fixed by the service's time when
  // the shop is built.
  Start();
  ShopModel model = Await(Flow->Build());
  std::vector<Section> shown;
  for (const ShopSectionModel& s : model.Sections)
    if (s.Visible) shown.push_back(s.Type);
  EXPECT_EQ(Page->State().Sections, shown);
  EXPECT_EQ(Page->State().Badge, model.Badge);
  ShopContentUI* daily = SectionView(Section::Daily);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->State().CardKeys,
            (std::vector<std::string>{"daily_free_gold", "daily_tokens_gold", "daily_regular_box"}));
  EXPECT_EQ(daily->State().Rows, 1);
  EXPECT_EQ(daily->State().Title, "SHOP_DAILY_TITLE");
  ShopContentUI* noAds = SectionView(Section::NoAds);
  ASSERT_NE(noAds, nullptr);
  EXPECT_TRUE(noAds->State().CardKeys.empty()) << "the no-ads section builds no cards";
  ASSERT_TRUE(noAds->State().Special);

  // A copy, not a reference. Each expected view is this snapshot with another time text, so the
  // timeline also proves that nothing else in the section changes while it counts.
  ShopContentUI::View at = daily->State();
  auto time = [&at](std::string text) {
    ShopContentUI::View v = at;
    v.TimeText = std::move(text);
    return v;
  };
  const double t0 = engine::Time::GameTime();
  // Searching backwards from position 0 is a starts-with test. What may follow "1m" at this moment
  // is left open; the timeline below compares whole texts.
  ASSERT_TRUE(daily->State().TimeText.rfind("SHOP_DAILY_TIME 1m", 0) == 0) << daily->State().TimeText;
  // From 23:58:59 to midnight is 61 seconds at t0. One second on, 60 are left and show as "1m"; at
  // t0 + 2 it is 59s, and at t0 + 12 it is 49s.
  testsupport::PlayTimeline<ShopContentUI::View>(
      [&daily]() -> const ShopContentUI::View& { return daily->State(); },
      {
          {"a minute left", t0 + 1.0, nullptr, time("SHOP_DAILY_TIME 1m")},
          {"under a minute: seconds", t0 + 2.0, nullptr, time("SHOP_DAILY_TIME 59s")},
          {"ten seconds later", t0 + 12.0, nullptr, time("SHOP_DAILY_TIME 49s")},
      });
  // The countdown runs out: the shop is built again with a new period from the service.
  int builds = 0;
  auto sub = ShopFlow::OnShopBuilt.Subscribe([&builds](const ShopModel&) { ++builds; });
  // One second past the 61 that were left. Reaching zero merely starts the new build, so the pump
  // that follows waits for the service to answer.
  testsupport::PanelFixture::RunTo(t0 + 62.0);
  ASSERT_TRUE(recordstest::PumpUntil([&] { return builds > 0; }));
  ShopContentUI* next = SectionView(Section::Daily);
  ASSERT_NE(next, nullptr);
  // From here daily serves as an address to compare and is no longer read, since its view belongs
  // to the earlier build.
  EXPECT_NE(next, daily) << "a new build makes new views";
  ASSERT_TRUE(Flow->Model().Sections.front().CountdownSeconds);
  // A full day is 86400 seconds; the margin of 400 allows for time spent while the build was
  // running.
  EXPECT_GT(*Flow->Model().Sections.front().CountdownSeconds, 86000) << "a whole new day";
  // A whole day shows only the message; a second later 23 hours and 59 minutes.
  EXPECT_EQ(next->State().TimeText, "SHOP_DAILY_TIME ");
  // 86399 seconds are 23 hours, 59 minutes and 59 seconds, and the seconds are dropped from the
  // text.
  testsupport::PanelFixture::RunTo(engine::Time::GameTime() + 1.0);
  EXPECT_EQ(next->State().TimeText, "SHOP_DAILY_TIME 23h 59m");
}

// Opens and closes the section by changing the client's remote configuration and building again.
// The configuration is read by the build, so the change alone would leave the page as it was.
TEST_F(ShopViewsTest, ThePremiumWheelCardShowsOnceTheFeaturesArePastTheirBlockAndCountsByTheMinute) {
  Start();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  remote->GameConfigData.InitialFeaturesBlockDuration = 0;
  remote->GameConfigData.GromWheelDisabled = false;
  engine::DateTime::SetUtcStart(engine::DateTime::FromParts(2027, 2, 10, 12, 0, 30));
  Await(Flow->Build());
  ShopContentUI* wheel = SectionView(Section::PremiumWheel);
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(wheel->State().Special);
  EXPECT_FALSE(wheel->State().Special->ButtonActs);
  // Half a minute past noon: 11 hours 59 minutes of premium play are left until midnight.
  const double t0 = engine::Time::GameTime();
  // Reads the view afresh at each call, because the text is rewritten as time passes.
  auto texts = [wheel] { return wheel->State().Special->Texts.front(); };
  EXPECT_EQ(texts(), "11 h 59 m");
  // At noon and 30 seconds, 11:59:30 is left. After 59 seconds the true rest is 11:58:31, yet the
  // text still stands; the rewrite comes at the full minute, which the check at 61 seconds sees.
  testsupport::PanelFixture::RunTo(t0 + 59.0);
  EXPECT_EQ(texts(), "11 h 59 m") << "written once a minute";
  testsupport::PanelFixture::RunTo(t0 + 61.0);
  EXPECT_EQ(texts(), "11 h 58 m");
  // A new account within the block does not see the section.
  remote->GameConfigData.InitialFeaturesBlockDuration = 1000000000;
  Await(Flow->Build());
  EXPECT_EQ(SectionView(Section::PremiumWheel), nullptr);
}

TEST_F(ShopViewsTest, APricedCardGoesThroughTheConfirmPanelAndShowsTheServicesGrant) {
  Start();
  Fund(Enums::RewardType::Gold, 1000);
  // Built after the funding, so that the card is composed as affordable and its press leads to the
  // confirm panel.
  Await(Flow->Build());
  SingleShopItem* card = CardOn(Section::Daily, "daily_tokens_gold");
  ASSERT_NE(card, nullptr);
  const int gold = Bank().PlayerGold;
  // One expected view serves both cards, since the confirm panel's card must show what the pressed
  // card shows.
  const CardView before{"daily_tokens_gold", "300", false, "+5", "1", "", false, false, true, "", {}};
  EXPECT_EQ(card->State(), before);

  // The press opens the confirm panel with the same item; nothing is charged yet.
  ASSERT_TRUE(card->GetParts().Buy->Click());
  ShopConfirmPanel* confirm = Page->Confirm();
  EXPECT_EQ(confirm->State(), (ShopConfirmPanel::View{true, "daily_tokens_gold", Section::Daily}));
  ASSERT_NE(confirm->Card(), nullptr);
  EXPECT_EQ(confirm->Card()->State(), before);
  EXPECT_EQ(Bank().PlayerGold, gold);
  EXPECT_EQ(Count("shop_deal_claim"), 1) << "the deal is reported when the confirm panel opens";
  EXPECT_EQ(LastParams()["claim_cost"], 300);
  EXPECT_EQ(LastParams()["earned_hero_token"], 5);

  // The confirm card buys: the service charges and grants; both cards show the grant and the count.
  PressAndWait(*confirm->Card()->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  // A grant reaches both cards although one was pressed: the price goes, the count falls from 1 to
  // 0 and the card becomes claimed. The section's card is read through the pointer taken before
  // the purchase, so a purchase has to update views in place and not build the page again.
  const CardView granted{"daily_tokens_gold",
                         "",
                         false,
                         "+5",
                         "0",
                         "",
                         false,
                         true,
                         false,
                         "CharacterToken +5",
                         SingleShopItem::Effect::Success};
  EXPECT_EQ(card->State(), granted);
  EXPECT_FALSE(confirm->State().Shown) << "a completed purchase closes the confirm panel";
  EXPECT_EQ(Bank().PlayerGold, gold - 300);
  // A used-up card does nothing.
  card->GetParts().Buy->Click();
  // The click's result is left unchecked above; what matters is that neither the card nor the
  // confirm panel changes.
  EXPECT_EQ(card->State(), granted);
  EXPECT_FALSE(confirm->State().Shown);
}

TEST_F(ShopViewsTest, ASecondPageShowsEveryBuildAndOpensOnlyItsOwnConfirmPanel) {
  Start();
  Fund(Enums::RewardType::Gold, 1000);
  engine::GameObject* otherCanvas = engine::GameObject::Create("OtherCanvas");
  ShopPanel* second = ShopPanel::Create(otherCanvas->GetTransform());
  // A Ref tests false once its object is destroyed, which the plain pointer cannot tell. It is
  // therefore checked before second is used again.
  engine::Ref<ShopPanel> kept = second;
  ShopModel model = Await(Flow->Build());
  // Lets frames pass, so that a page removed with a delay would be gone by the time of the check.
  testsupport::PanelFixture::RunTo(engine::Time::GameTime() + 1.0);
  // Both pages live on and show the last build, each with views of its own.
  ASSERT_TRUE(kept) << "the second page is still there after its first frames";
  ASSERT_FALSE(second->SectionViews().empty());
  EXPECT_EQ(second->State(), Page->State());
  for (ShopPanel* page : {Page, second})
    for (ShopContentUI* view : page->SectionViews())
      EXPECT_EQ(view->GetComponentInParent<ShopPanel>(), page) << "a page's views are its own";
  // A priced card of the second page opens that page's confirm panel, not the first page's.
  SingleShopItem* card = nullptr;
  // CardOn searches the first page, so the second page's card has to be found by hand.
  for (ShopContentUI* view : second->SectionViews())
    for (SingleShopItem* c : view->Cards())
      if (c->Card().Item.Key == "daily_tokens_gold") card = c;
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->GetParts().Buy->Click());
  EXPECT_TRUE(second->Confirm()->State().Shown);
  EXPECT_FALSE(Page->Confirm()->State().Shown);
}

TEST_F(ShopViewsTest, ARefusedPurchasePlaysTheFailEffectAndChangesNothing) {
  Start();
  Await(Flow->Build());
  // The client believes it holds gold the service never granted: the card acts, the service refuses.
  Hub().BankDataController->BankData.Data.PlayerGold = 5000;
  // Tells the views that the bank changed. Without it the cards would keep the affordability they
  // were built with, and the press would not reach the confirm panel.
  CloudSaveController::OnPlayerBankCloudDataUpdated.Raise();
  SingleShopItem* box = CardOn(Section::Daily, "daily_regular_box");
  ASSERT_NE(box, nullptr);
  const CardView shown = box->State();
  ASSERT_TRUE(shown.ButtonActs);
  ASSERT_TRUE(box->GetParts().Buy->Click());
  SingleShopItem* confirmCard = Page->Confirm()->Card();
  ASSERT_NE(confirmCard, nullptr);
  PressAndWait(*confirmCard->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  // The expected view is the earlier one with a single field changed, so any other change on a
  // refusal makes the comparison fail.
  CardView failed = shown;
  failed.LastEffect = SingleShopItem::Effect::Fail;
  EXPECT_EQ(confirmCard->State(), failed) << "the fail effect, and the card shows what it showed";
  EXPECT_EQ(box->State(), shown) << "the section's card did not press";
  EXPECT_TRUE(Page->Confirm()->State().Shown) << "a refusal leaves the confirm panel open";
  // The re-read overwrites the 5000 set by hand with the service's own balance, and that also
  // makes the box unaffordable for the second half of the test.
  Await(Hub().BankDataController->UpdateData());
  EXPECT_EQ(Bank().PlayerGold, 0) << "nothing was charged";
  // The lookup gives -1 here, not 0, as no purchase of the box has been recorded.
  EXPECT_EQ(Hub().ShopDataController->GetShopDataBuyCount(Section::Daily, "daily_regular_box"), -1);

  // Truly unaffordable now: a press goes to the flow, which refuses and opens the gold offer.
  Page->Confirm()->Close();
  // ButtonActs is false, yet the next press is accepted. As in the rule table, an unaffordable
  // card asks to buy and skips the confirm panel, so that the flow can refuse and offer the
  // currency.
  ASSERT_FALSE(box->State().ButtonActs);
  PressAndWait(*box->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  EXPECT_EQ(box->State().LastEffect, SingleShopItem::Effect::Fail);
  EXPECT_FALSE(Page->Confirm()->State().Shown);
  ASSERT_NE(OfferPanel::Current(), nullptr);
  EXPECT_EQ(OfferPanel::Current()->State().Type, OfferType::Gold);
}

TEST_F(ShopViewsTest, AFreeWatchCardClaimsAfterItsRewardedStepAndLowersTheBadge) {
  Start();
  Await(Flow->Build());
  const int badge = Page->State().Badge;
  ASSERT_GT(badge, 0);
  SingleShopItem* free = CardOn(Section::Daily, "daily_free_gold");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->State(), (CardView{"daily_free_gold", "FREE", false, "100", "1", "0/1", true, false, true, "", {}}));
  // One press covers both the rewarded step, which stood at 0/1, and the claim behind it.
  PressAndWait(*free->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  EXPECT_EQ(free->State(), (CardView{"daily_free_gold", "", false, "100", "0", "", false, true, false, "Gold +100",
                                     SingleShopItem::Effect::Success}));
  EXPECT_EQ(Page->State().Badge, badge - 1);
  EXPECT_EQ(Bank().PlayerGold, 100);
}

// Drives the ladder through accepted claims, a repeated press and a late claim. The panel shows
// five rows at a time, and each claim must be answered before the next row can be pressed.
TEST_F(ShopViewsTest, TheLadderRowsFollowTheServicesClaimsAndARefusalChangesNothing) {
  Start();
  engine::GameObject* parent = engine::GameObject::Create("LadderParent");
  RewardLadderPanel* panel = RewardLadderPanel::Create(parent->GetTransform());
  panel->Open();
  EXPECT_EQ(panel->State(), RewardLadderPanel::View{}) << "not built yet: the open only logs";
  LadderModel ladder = Await(Flow->BuildLadder());
  ASSERT_GE(ladder.Path.PathRewards.size(), 11u);
  panel->Open();
  EXPECT_EQ(Count("free_rewards_open"), 1);
  using S = RewardLadderPanel::RowState;
  // Reduces the rows to their states and reads them anew at each call, as a claim changes them.
  auto states = [panel] {
    std::vector<S> out;
    for (const auto& r : panel->State().Rows) out.push_back(r.State);
    return out;
  };
  EXPECT_TRUE(panel->State().Shown);
  EXPECT_EQ(states(), (std::vector<S>{S::ReadyToWatch, S::Locked, S::Locked, S::Locked, S::Locked}));
  EXPECT_EQ(panel->State().Progress, "0/10");
  EXPECT_FALSE(panel->State().MegaActs);
  // A locked row does not act.
  EXPECT_FALSE(panel->GetParts().RowClaims[1]->Click());
  PressAndWait(*panel->GetParts().RowClaims[0], ShopFlow::OnLadderClaimAnswered);
  EXPECT_EQ(states(), (std::vector<S>{S::Completed, S::ReadyToWatch, S::Locked, S::Locked, S::Locked}));
  EXPECT_EQ(panel->State().Progress, "1/10");
  EXPECT_EQ(panel->State().LastEffect, RewardLadderPanel::Effect::Success);
  EXPECT_FALSE(panel->State().Grant.empty());
  EXPECT_EQ(Count("free_rewards_claim"), 1);
  // A completed row acts but claims nothing again.
  ASSERT_TRUE(panel->GetParts().RowClaims[0]->Click());
  // Read straight after the click without pumping, so this refusal has to be set within the press
  // itself and not come as a later answer.
  EXPECT_EQ(panel->State().LastEffect, RewardLadderPanel::Effect::Fail);
  EXPECT_EQ(panel->State().Progress, "1/10");

  // Four more claims move the rows to steps 5 to 9.
  for (int i = 1; i < 5; ++i) PressAndWait(*panel->GetParts().RowClaims[i], ShopFlow::OnLadderClaimAnswered);
  // The claims went in order, because each one unlocks the row below. With steps 0 to 4 done, the
  // window of five moves on and its first row is step 5.
  EXPECT_EQ(panel->State().Rows.front().Step, 5);
  EXPECT_EQ(states(), (std::vector<S>{S::ReadyToWatch, S::Locked, S::Locked, S::Locked, S::Locked}));

  // The service's period ended while the panel stayed open: the claim is refused and nothing moves.
  engine::DateTime::SetUtcStart(engine::DateTime::UtcNow().AddHours(13));
  // The clock moved but the ladder was not built again, so the panel still offers its first row
  // and the refusal has to come from the service.
  const int gold = Bank().PlayerGold;
  const RewardLadderPanel::View before = panel->State();
  PressAndWait(*panel->GetParts().RowClaims[0], ShopFlow::OnLadderClaimAnswered);
  RewardLadderPanel::View refused = before;
  refused.LastEffect = RewardLadderPanel::Effect::Fail;
  EXPECT_EQ(panel->State(), refused);
  Await(Hub().BankDataController->UpdateData());
  EXPECT_EQ(Bank().PlayerGold, gold);
  // One claim and then four were accepted. Neither the press on the completed row nor the refused
  // claim may add to the count.
  EXPECT_EQ(Count("free_rewards_claim"), 5);
}

// Goes through both forms of the hero offer: lending a hero before a match, then selling the same
// hero after it. No match is played; the mode, the play count and the selected hero are set by
// hand.
TEST_F(ShopViewsTest, TheHeroOfferLendsBeforeAMatchAndSellsAfterOne) {
  Start();
  // Replaces a static reader, so the Reset at the end of the test is needed to keep Hunt mode out
  // of later tests.
  GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Hunt; };
  // The default configuration's hunt offer: hero 4 at the third hunt, after a rewarded step.
  Hub().PlayerStatsController->GetModeData(Enums::GameMode::Hunt).Play = 3;
  PlayerPrefsManager::SetSelectedPlayer(0);
  // The -1 stands for no hero being lent. Lending stores the player's own hero here, and the offer
  // is then no longer visible.
  PlayerPrefsManager::SetLastSelectedHero(-1);
  int plays = 0, closed = 0;
  auto playSub = ShopRequests::OnPlayGameRequested.Subscribe([&plays] { ++plays; });
  auto closeSub = OfferManager::OnOfferPanelClosed.Subscribe([&closed](OfferType) { ++closed; });
  OfferManager* offers = OfferManager::Instance();

  ASSERT_TRUE(offers->IsVisibleOffer(OfferType::HeroRewardedSelect)) << "the offer carries its hero's item key";
  {
    // While a tutorial runs the offer stays closed, so the play press must not yield to it.
    const auto reader = OfferManager::IsThereAnyActiveTutorialReader;
    // The earlier reader is saved and put back within this block, because it is static and the
    // checks that follow need the offer to open.
    OfferManager::IsThereAnyActiveTutorialReader = [] { return true; };
    EXPECT_FALSE(offers->CanOpenOffer(OfferType::HeroRewardedSelect));
    OfferManager::IsThereAnyActiveTutorialReader = reader;
    EXPECT_TRUE(offers->CanOpenOffer(OfferType::HeroRewardedSelect));
  }
  OfferManager::OnOfferPanelView.Raise(OfferType::HeroRewardedSelect);
  RewardedHeroOffer* offer = RewardedHeroOffer::Current();
  ASSERT_NE(offer, nullptr);
  // Filled field by field from a default view, so the fields not named, such as those for buying,
  // must still hold their defaults.
  RewardedHeroOffer::View lend;
  lend.Shown = true;
  lend.Type = OfferType::HeroRewardedSelect;
  lend.HeroId = 4;
  lend.HeroKey = "hero_offer_4";
  lend.Title = "OFFER_HERO_TITLE";
  // Taken from the loaded game data, so renaming the hero in the content does not break the
  // expected texts.
  const std::string name = GameDataManager::Instance()->GetCharacterDataWithID(4)->CharacterName;
  lend.Message = "OFFER_HERO_INFO HeroName=" + name;
  lend.HeroName = "OFFER_HERO_NAME HeroName=" + name;
  lend.LendShown = true;
  lend.LendLabel = "OFFER_HERO_SELECT_AD";
  lend.AdIcon = true;
  EXPECT_EQ(offer->State(), lend);
  // Lending: the rewarded step completes at once, the hero is the match's, the player's own is kept.
  int skips = 0;
  auto skipSub = SkipAdsSelection::OnSkipAd.Subscribe([&skips] { ++skips; });
  ASSERT_TRUE(offer->GetParts().Lend->Click());
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), 4);
  // Hero 0 was selected before, so it is kept here while hero 4 is played.
  EXPECT_EQ(PlayerPrefsManager::LastSelectedHero(), 0);
  EXPECT_FALSE(offer->State().Shown);
  EXPECT_EQ(plays, 1) << "closing the pre-match offer starts the match";
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(offers->IsVisibleOffer(OfferType::HeroRewardedSelect)) << "a hero is lent already";

  // After the match the lent hero is given back; the offer then sells the hero for real money.
  PlayerPrefsManager::SetSelectedPlayer(0);
  PlayerPrefsManager::SetLastSelectedHero(-1);
  OfferManager::OnOfferPanelView.Raise(OfferType::HeroRewardedOffer);
  offer = RewardedHeroOffer::Current();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->State().BuyShown);
  EXPECT_TRUE(offer->State().LaterShown);
  EXPECT_FALSE(offer->State().LendShown);
  EXPECT_EQ(offer->State().BuyLabel, "$4.99");
  int answers = 0;
  // Subscribes by hand and not through PressAndWait, because the outcome itself is checked here
  // and its message is printed if the purchase was not granted.
  auto answerSub = ShopFlow::OnPurchaseAnswered.Subscribe([&answers](const PurchaseOutcome& o) {
    ++answers;
    EXPECT_TRUE(o.Granted) << o.Message;
  });
  ASSERT_TRUE(offer->GetParts().Buy->Click());
  // Taken before the pumping, since the offer may be destroyed once the purchase closes it. After
  // that the plain pointer must not be read.
  const engine::Ref<RewardedHeroOffer> held = offer;
  ASSERT_TRUE(recordstest::PumpUntil([&answers] { return answers > 0; }));
  // The manager removes a closed offer: gone, or at least no longer shown.
  EXPECT_TRUE(!held || !held->State().Shown) << "the purchase closes the offer";
  EXPECT_EQ(plays, 1) << "the after-match offer starts nothing";
  EXPECT_EQ(Count("offer_claim"), 1);
  for (const auto& line : Lines())
    if (line["name"] == "offer_claim") {
      EXPECT_EQ(line["params"]["offer_key"], "hero_offer_4");
      // The single claim carries the selling offer's type, so the earlier lending reported no
      // claim of its own.
      EXPECT_EQ(line["params"]["offer_id"], static_cast<int>(OfferType::HeroRewardedOffer));
    }
  EXPECT_EQ(Hub().HeroProgressDataController->GetPlayerCharacterData("4").Token, 30) << "the catalogue's bundle";
  GameContext::Reset();
}

// Sells spins from cards that sit in the wheel's display and not on the shop page. The 30 diamonds
// are chosen to pay for the one-spin card but not for the five-spin card at 80.
TEST_F(ShopViewsTest, ThePiggyWheelsCardsSellSpinsThroughTheService) {
  Start();
  Fund(Enums::RewardType::Diamond, 30);
  engine::GameObject* parent = engine::GameObject::Create("PiggyBankPanel");
  PiggyWheel* wheel = PiggyWheel::Create(&parent->GetTransform());
  // Has to run before the cards are looked for, because they come with the display.
  wheel->StartWheel();
  PiggyWheelShopCards* shop = wheel->GetGameObject().GetComponentInChildren<PiggyWheelShopCards>();
  ASSERT_NE(shop, nullptr) << "the cards come with the wheel's display";
  EXPECT_EQ(shop->State(), (PiggyWheelShopCards::View{{"piggy_wheel_spin_1", "piggy_wheel_spins_5"}, "0"}));
  ASSERT_EQ(shop->Cards().size(), 2u);
  SingleShopItem* one = shop->Cards()[0];
  SingleShopItem* five = shop->Cards()[1];
  EXPECT_EQ(one->State().Value, "1 Spin");
  EXPECT_TRUE(one->State().ButtonActs);
  EXPECT_TRUE(five->State().PriceRed) << "80 diamonds are more than 30";
  // Affordable: the confirm panel is the shop page's; the wheel's card buys through the flow.
  ShopRequests::OnConfirmRequested.Raise(Section::PiggyWheel, "piggy_wheel_spin_1", 0);
  // The request above is raised directly in place of a press on the wheel's card; the confirm
  // panel that answers it belongs to the shop page.
  ASSERT_NE(Page->Confirm()->Card(), nullptr);
  PressAndWait(*Page->Confirm()->Card()->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  // The pressed button was the confirm card's, yet the wheel's card shows the grant as well,
  // because it follows the same purchase answer.
  EXPECT_EQ(one->State().Grant, "PiggyWheel +1");
  EXPECT_EQ(Bank().PiggyWheel, 1);
  // One spin costs 20 diamonds, so 30 becomes 10.
  EXPECT_EQ(Bank().PlayerDiamond, 10);
  EXPECT_EQ(shop->State().Spins, "1");
  EXPECT_EQ(wheel->State().SpinCount, "1") << "the wheel redraws its own count from the re-read bank";
  // The second card cannot be paid: the flow refuses it and opens the diamond offer.
  PressAndWait(*five->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  // An unaffordable card goes to the flow without the confirm panel. The spin count below stays at
  // the 1 bought before.
  EXPECT_EQ(five->State().LastEffect, SingleShopItem::Effect::Fail);
  EXPECT_EQ(Bank().PiggyWheel, 1);
  ASSERT_NE(OfferPanel::Current(), nullptr);
  EXPECT_EQ(OfferPanel::Current()->State().Type, OfferType::Diamond);
}

// One row of the table: the offer to open, the item key expected in analytics and the spins its
// purchase must add.
struct HeldOfferCase {
  std::string Name;
  OfferType Type;
  std::string Key;
  int WheelSpins;  // mega-wheel spins the item grants
};

class HeldOffers : public ShopViewsTest, public ::testing::WithParamInterface<HeldOfferCase> {
 protected:
  // Looks through the offer manager's children for a store panel that is shown. The Shown test
  // matters because a closed panel may still be among the children; null means that none is open.
  StoreOfferPanel* Shown() {
    for (engine::Transform* child : OfferManager::Instance()->ParentTransform()->Children())
      if (auto* panel = child->GetGameObject().GetComponent<StoreOfferPanel>(); panel && panel->State().Shown)
        return panel;
    return nullptr;
  }
  engine::Json Ledger(const std::string& balance) {
    auto r = Call("test_ledger", {{"balance", balance}});
    // An EXPECT and not an ASSERT, because gtest's fatal checks can stand only in functions that
    // return void.
    EXPECT_TRUE(r.IsSuccess()) << r.Reply.dump();
    return r.Reply;
  }
};

// Tries the same item twice, first held by the player and then not, so the refusal and the grant
// are measured against the same starting balance and ledger.
TEST_P(HeldOffers, AHeldItemIsNeverSoldAndAnUnheldOneIsGrantedOnceFromItsCheckedReceipt) {
  const HeldOfferCase& c = GetParam();
  Start();
  const std::string spins = std::string(GromvarConstants::CloudDataConstants::CS_PlayerBankData) + ".MegaCashWheel";
  const int before = Bank().MegaCashWheel;
  // Kept as the whole reply, so that after the refusal the comparison covers everything the ledger
  // call returns and not just the balance.
  const engine::Json ledgerBefore = Ledger(spins);

  // The player holds it: the store answers so, the service is never asked, nothing changes.
  ASSERT_TRUE(OfferManager::Instance()->OpenPanel(c.Type));
  StoreOfferPanel* panel = Shown();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->State().Owned);
  PressAndWait(*panel->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  EXPECT_EQ(panel->State().LastEffect, StoreOfferPanel::Effect::Fail);
  EXPECT_EQ(panel->State().Answer.rfind("the store answered already owned", 0), 0u) << panel->State().Answer;
  EXPECT_TRUE(panel->State().Shown) << "a refusal leaves the offer open";
  EXPECT_TRUE(sdk::TestStore::Unfinished().empty());
  Await(Hub().BankDataController->UpdateData());
  EXPECT_EQ(Bank().MegaCashWheel, before);
  EXPECT_EQ(Ledger(spins), ledgerBefore);
  EXPECT_EQ(Count("offer_claim"), 0);

  // Not held: the receipt goes to the service, which grants its own catalogue bundle once.
  engine::Settings::Set("store.owned", "");
  // Opened again because ownership changed after the first panel was composed.
  ASSERT_TRUE(OfferManager::Instance()->OpenPanel(c.Type));
  testsupport::PanelFixture::RunTo(engine::Time::GameTime() + 0.1);
  // Looked up anew after a few frames, since the panel from the first half may no longer be the
  // one shown.
  panel = Shown();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->State().Owned);
  // Collects the types instead of counting, so one comparison proves both that a single offer
  // closed and that it was the right one.
  std::vector<OfferType> closed;
  auto onClosed = OfferManager::OnOfferPanelClosed.Subscribe([&closed](OfferType t) { closed.push_back(t); });
  PressAndWait(*panel->GetParts().Buy, ShopFlow::OnPurchaseAnswered);
  EXPECT_EQ(closed, std::vector<OfferType>{c.Type}) << "a grant closes the offer";
  EXPECT_EQ(Count("offer_claim"), 1);
  engine::Json claim;
  // Keeps the last match, which is the sole one because the count above is 1.
  for (const engine::Json& line : Lines())
    if (line["name"] == "offer_claim") claim = line["params"];
  EXPECT_EQ(claim["offer_key"], c.Key);
  EXPECT_EQ(claim["offer_id"], static_cast<int>(c.Type));
  EXPECT_TRUE(sdk::TestStore::Unfinished().empty()) << "the store's transaction is finished after the answer";
  Await(Hub().BankDataController->UpdateData());
  EXPECT_EQ(Bank().MegaCashWheel, before + c.WheelSpins);
  // A granted spin adds exactly one row to this balance's ledger, so a second grant of the same
  // receipt would show. The no-ads item gives no spins and must leave the number of rows as it
  // was.
  EXPECT_EQ(Ledger(spins)["rows"], ledgerBefore["rows"].get<int>() + (c.WheelSpins > 0 ? 1 : 0));
}

// The no-ads row has 0 spins, which turns the balance check into a test that the wheel's balance
// stays untouched by that purchase.
INSTANTIATE_TEST_SUITE_P(Table, HeldOffers,
                         ::testing::Values(HeldOfferCase{"GromWheel", OfferType::GromWheelOfferShop,
                                                         "premium_wheel_spin", 1},
                                           HeldOfferCase{"MegaWheel", OfferType::MegaWheelOffer, "mega_cash_wheel", 1},
                                           HeldOfferCase{"NoAds", OfferType::NoAdsOffer, "no_ads", 0}),
                         testsupport::RowName());

}  // namespace

// The offer dispatcher's visibility: each type's rule, the lifetime and session view limits, the
// request cycle of the mega box, the hero offer's conditions; and the ad controller's rewarded step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/ContentLoader.h"
#include "common/GameContext.h"
#include "common/GameDataManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/sdk/TestStore.h"
#include "progression/SeasonPassOffers.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/RemoteConfigDataManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"
#include "shop/OfferPanel.h"
#include "shop/SkipAdsSelection.h"
#include "shop/StoreOfferPanel.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestNames.h"

namespace {

// Gives each test a fresh engine and game context, a remote config and an offer dispatcher, with a
// data directory of its own. The tests change the live settings through Entry or the remote data,
// then either ask IsVisibleOffer directly or raise the static OnOfferPanelView event, as the game
// does to request an offer. Results are read from the stored counters, the shown count and the
// children of the dispatcher's parent transform. The engine reset has to come before the two
// components are made, because objects made earlier do not outlive it.
class OfferManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Reset();
    GameContext::Reset();
    // The new id in the name keeps test processes running at the same time out of each other's
    // directory, which TearDown deletes whole.
    _dir = std::filesystem::temp_directory_path() / ("offer-test-" + engine::NewGuid());
    std::filesystem::create_directories(_dir);
    engine::Application::SetDataPath(_dir);
    Remote = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
    Offers = OfferManager::CreateDefault();
    GameContext::CurrentGameModeReader = [] { return Enums::GameMode::Hunt; };
    // The reader looks at Owned when it is called, so a test can set Owned after SetUp. It
    // captures this fixture and is stored in a static, so it must not outlive the test.
    OfferManager::OwnsHeroReader = [this](int id) { return id == Owned; };
  }
  void TearDown() override {
    // Cleared first: the static would otherwise keep a pointer to a destroyed fixture into the
    // next test.
    OfferManager::OwnsHeroReader = nullptr;
    engine::Engine::Reset();
    GameContext::Reset();
    std::error_code ec;
    // The error-code form reports a failed removal in ec instead of throwing out of TearDown, and
    // the result is deliberately not checked.
    std::filesystem::remove_all(_dir, ec);
  }
  // Returns a reference into the live settings, so writing to it changes what the dispatcher does
  // next. Replacing OfferControlTypes ends the reference's life. A type without an entry resolves
  // to index 0, so the caller would then be editing the first entry's settings.
  OfferControlData& Entry(OfferType type) { return Offers->OfferControlTypes[Offers->FindOfferIndex(type)]; }
  // A hero offer for hunt play count 0 (no saved statistics read as 0).
  void HeroOffer(const std::string& key) {
    // Replaces the whole list with one offer. The 4 is the hero's id: the AlreadyOwned row sets
    // Owned to 4 and expects the offer to be hidden.
    Remote->RemoteHeroOfferInfo.HeroOffers = {{Enums::GameMode::Hunt, 0, 4, key, true}};
  }

  RemoteConfigDataManager* Remote = nullptr;
  OfferManager* Offers = nullptr;
  // With -1 the reader answers false for hero 4, so the hero counts as not owned until a test says
  // otherwise.
  int Owned = -1;

 private:
  std::filesystem::path _dir;
};

// With a limit of 3, Gold is visible while the stored count is 0, 1 and 2, and hidden from 3 on.
// The count is moved by the raised request and not by IsVisibleOffer: asking three times next to
// three requests still leaves 3.
TEST_F(OfferManagerTest, ALifetimeLimitCountsEveryRequestShownOrNot) {
  Entry(OfferType::Gold).MaxViewCount = 3;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Offers->IsVisibleOffer(OfferType::Gold)) << i;
    OfferManager::OnOfferPanelView.Raise(OfferType::Gold);
  }
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData("OfferGoldState"), 3);
  EXPECT_FALSE(Offers->IsVisibleOffer(OfferType::Gold));
  // The offer is already hidden here, yet the request is counted and the value goes to 4. The
  // stored number can therefore pass the limit, and a check for equality with the limit would let
  // the offer come back.
  OfferManager::OnOfferPanelView.Raise(OfferType::Gold);
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData("OfferGoldState"), 4);
}

TEST_F(OfferManagerTest, ASessionAllowanceHidesATypeOnceUsedUp) {
  // An allowance of 2 still leaves the type visible after one request and hides it after the
  // second.
  Entry(OfferType::Diamond).SessionVisibleCount = 2;
  OfferManager::OnOfferPanelView.Raise(OfferType::Diamond);
  EXPECT_TRUE(Offers->IsVisibleOffer(OfferType::Diamond));
  OfferManager::OnOfferPanelView.Raise(OfferType::Diamond);
  EXPECT_FALSE(Offers->IsVisibleOffer(OfferType::Diamond));
}

// Unlike Gold, asking about this type changes state: outside the first day each IsVisibleOffer
// call moves the stored cycle by one. An extra call, even one made for a log or a check, would
// shift which request shows the box.
TEST_F(OfferManagerTest, TheMegaBoxShowsEveryFifthRequestAfterTheFirstDay) {
  // During the first day the cycle does not move.
  EXPECT_FALSE(Offers->IsVisibleOffer(OfferType::Mega_Box));
  // The refused question must leave the counter at 0, or the ten requests below would start in the
  // middle of a cycle.
  EXPECT_EQ(PlayerPrefsManager::GetIntPlayerData("OfferMegaBoxOpenCount"), 0);
  // One day in seconds, against an account made two days ago. Both values are set before
  // ControlTimers runs, and the first-day flag is checked only after that call.
  Remote->GameConfigData.InitialFeaturesBlockDuration = 86400;
  GameContext::AccountReader = [] { return AccountInfo{true, engine::DateTime::UtcNow().AddDays(-2)}; };
  Offers->ControlTimers();
  ASSERT_FALSE(Offers->GetIsFirstDay());
  std::string shown;
  // Each pass asks exactly once and records the answer as a digit. Requests 5 and 10 answer yes,
  // which gives 0000100001 and shows that the cycle starts over after a hit.
  for (int i = 1; i <= 10; ++i) shown += Offers->IsVisibleOffer(OfferType::Mega_Box) ? "1" : "0";
  EXPECT_EQ(shown, "0000100001");
}

// One row of the hero offer's rule. For Owned and LastSelected, -1 stands for no hero.
struct HeroOfferCase {
  std::string Name;
  std::string Key;
  bool Disabled;
  int Owned;
  int LastSelected;
  bool Visible;
};

class HeroOfferRule : public OfferManagerTest, public ::testing::WithParamInterface<HeroOfferCase> {};

// The select and the offer type are expected to answer alike for each row, so a condition added to
// one of them alone fails here. The rule is asked directly, without raising a request, so no panel
// is involved.
TEST_P(HeroOfferRule, TheHeroOfferNeedsAKeyAHeroNotOwnedAndNoHeroLent) {
  const HeroOfferCase& c = GetParam();
  HeroOffer(c.Key);
  Remote->GameConfigData.HeroOfferDisabled = c.Disabled;
  Owned = c.Owned;
  PlayerPrefsManager::SetLastSelectedHero(c.LastSelected);
  EXPECT_EQ(Offers->IsVisibleOffer(OfferType::HeroRewardedSelect), c.Visible);
  EXPECT_EQ(Offers->IsVisibleOffer(OfferType::HeroRewardedOffer), c.Visible);
}

// Each row after Due changes a single condition of Due, so a failing row points at the condition
// that broke.
INSTANTIATE_TEST_SUITE_P(Table, HeroOfferRule,
                         ::testing::Values(HeroOfferCase{"Due", "hero_4", false, -1, -1, true},
                                           HeroOfferCase{"NoKey", "", false, -1, -1, false},
                                           HeroOfferCase{"SwitchedOff", "hero_4", true, -1, -1, false},
                                           HeroOfferCase{"AlreadyOwned", "hero_4", false, 4, -1, false},
                                           HeroOfferCase{"AHeroIsLent", "hero_4", false, -1, 2, false}),
                         testsupport::RowName());

// Checks the rule alone. The panels behind AdSkipOffer and MegaWheelOfferStartGame do exist, and
// SpecialPanels opens them by force.
TEST_F(OfferManagerTest, TypesThePlayerCannotBuyNeverShow) {
  for (OfferType t : {OfferType::MegaWheelOfferStartGame, OfferType::MegaWheelOffer, OfferType::AdSkipOffer,
                      OfferType::NoAdsOffer, OfferType::SeasonPass_24Hours})
    EXPECT_FALSE(Offers->IsVisibleOffer(t)) << engine::EnumToString(t);
}

// The type's rule still lets it show, so the request gets as far as making the panel and fails
// there. The dispatcher must then log the type's name, leave the shown count at 0 and leave no
// half-made child under its parent.
TEST_F(OfferManagerTest, AVisibleOfferOfATypeWithoutAPanelIsLoggedAndShowsNothing) {
  // Settings that name a panel template nobody made.
  Entry(OfferType::GromWheelOfferShop).IsSpecialEvent = false;
  Entry(OfferType::GromWheelOfferShop).OfferPanel = "NoSuchTemplate";
  engine::LogCapture log;
  OfferManager::OnOfferPanelView.Raise(OfferType::GromWheelOfferShop);
  EXPECT_TRUE(log.Contains("Offer GromWheelOfferShop has no panel to show"));
  EXPECT_EQ(Offers->ShownCount(), 0);
  EXPECT_EQ(Offers->ParentTransform()->Children().size(), 0u);
}

struct SpecialPanelCase {
  std::string Name;
  OfferType Type;
  bool Visible;  // the rule lets it show; otherwise only a forced open shows it
  std::string Panel;
  std::string Key;  // the item it sells, or the item whose price text labels it
};

// Adds the game's content and a clean test store to the base fixture, because these panels read
// products and price texts. The base SetUp runs first: it resets the engine, which would drop a
// Data object made before it.
class SpecialPanels : public OfferManagerTest, public ::testing::WithParamInterface<SpecialPanelCase> {
 protected:
  void SetUp() override {
    OfferManagerTest::SetUp();
    sdk::TestStore::Reset();
    engine::Application::SetContentPath(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    auto* data = engine::GameObject::Create("Data")->AddComponent<GameDataManager>();
    // LoadInto returns the problems it found, so an empty result means the content loaded. A fatal
    // failure in SetUp makes the test framework skip the test body.
    ASSERT_TRUE(ContentLoader::LoadInto(*data, engine::Application::ContentPath()).empty());
  }
  void TearDown() override {
    sdk::TestStore::Reset();
    OfferManagerTest::TearDown();
  }
};

// Rows take one of two ways to the same checks. A visible type opens on the raised request; a
// hidden one must first leave the parent empty, and is then opened with OpenPanel, which does not
// ask the rule. Either way one panel has been shown by the end.
TEST_P(SpecialPanels, EachTypeOpensItsOwnPanelOnlyWhenItsRuleLetsIt) {
  const SpecialPanelCase& c = GetParam();
  OfferManager::OnOfferPanelView.Raise(c.Type);
  ASSERT_EQ(Offers->ParentTransform()->Children().size(), c.Visible ? 1u : 0u);
  EXPECT_EQ(Offers->ShownCount(), c.Visible ? 1 : 0);
  if (!c.Visible) {
    // Held back by its rule; the forced open shows the panel the player never sees.
    ASSERT_TRUE(Offers->OpenPanel(c.Type));
    EXPECT_EQ(Offers->ShownCount(), 1);
  }
  // Guards GetChild(0) below for both ways: exactly one child means that it is the panel under
  // test.
  ASSERT_EQ(Offers->ParentTransform()->Children().size(), 1u);
  engine::GameObject& panel = Offers->ParentTransform()->GetChild(0)->GetGameObject();
  EXPECT_EQ(panel.GetName(), c.Panel);
  // The expected price text is taken from the store's listing and not written into the rows, so a
  // changed price does not break the test while a panel that shows another product's price does.
  auto product = sdk::TestStore::Find(c.Key);
  ASSERT_TRUE(product) << "the store lists " << c.Key;
  // The component found on the panel decides which state is checked. A panel without
  // StoreOfferPanel must carry SeasonPassOffers, whose state keeps the offer type as an int, hence
  // the cast there.
  if (auto* store = panel.GetComponent<StoreOfferPanel>()) {
    const StoreOfferPanel::View& v = store->State();
    EXPECT_TRUE(v.Shown);
    EXPECT_EQ(v.Type, c.Type);
    EXPECT_EQ(v.Key, c.Key);
    EXPECT_EQ(v.PriceText, product->PriceText);
    EXPECT_TRUE(v.Owned) << "the player holds what these offers sell";
    EXPECT_FALSE(v.Title.empty());
  } else {
    auto* season = panel.GetComponent<SeasonPassOffers>();
    ASSERT_NE(season, nullptr);
    EXPECT_TRUE(season->State().Shown);
    EXPECT_EQ(season->State().OfferType, static_cast<int>(c.Type));
    EXPECT_EQ(season->State().Label, product->PriceText);
  }
}

// Types may share a panel, as both wheel rows do with GromWheelOffer, so the panel's name alone
// does not identify the type; the test compares the type in the panel's state as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SpecialPanels,
    ::testing::Values(SpecialPanelCase{"SeasonEndClaim", OfferType::SeasonPassPremiumClaimOffer, true,
                                       "SeasonPassOffers", "seasonpass_premium_claim_offer"},
                      SpecialPanelCase{"SeasonEndFollowUp", OfferType::SeasonPassNonPremiumOfferClose, true,
                                       "SeasonPassOffers", "seasonpass_premium_end_offer"},
                      SpecialPanelCase{"GromWheelInTheShop", OfferType::GromWheelOfferShop, true, "GromWheelOffer",
                                       "premium_wheel_spin"},
                      SpecialPanelCase{"GromWheelAfterAHunt", OfferType::GromWheelOfferEndGame, true, "GromWheelOffer",
                                       "premium_wheel_spin"},
                      SpecialPanelCase{"AdSkip", OfferType::AdSkipOffer, false, "AdsOffer", "no_ads"},
                      SpecialPanelCase{"NoAdsFromTheMenu", OfferType::NoAdsMenuOffer, false, "AdsOffer", "no_ads"},
                      SpecialPanelCase{"MegaWheelBeforeAMatch", OfferType::MegaWheelOfferStartGame, false,
                                       "MegaCashWheelOffer", "mega_cash_wheel"},
                      SpecialPanelCase{"MegaWheelAfterAHunt", OfferType::MegaWheelOfferEndGame, false,
                                       "MegaCashWheelOffer", "mega_cash_wheel"}),
    testsupport::RowName());

// Closing the claim offer leads to its follow-up, and closing that one ends the chain.
// OnOfferPanelClosed is raised once, at the end, with the follow-up's type; a listener waiting for
// the claim offer's own type would hear nothing.
TEST_F(OfferManagerTest, TheSeasonEndPopUpsCloseChainGoesThroughTheDispatcher) {
  std::vector<OfferType> closed;
  engine::Subscription onClosed = OfferManager::OnOfferPanelClosed.Subscribe([&](OfferType t) { closed.push_back(t); });
  OfferManager::OnOfferPanelView.Raise(OfferType::SeasonPassPremiumClaimOffer);
  // Searches again at each call because the shown pop-up changes along the chain. A pointer kept
  // from before a close could refer to a removed object. Returns null when nothing is shown.
  auto current = [this]() -> SeasonPassOffers* {
    for (engine::Transform* child : Offers->ParentTransform()->Children())
      if (auto* offer = child->GetGameObject().GetComponent<SeasonPassOffers>(); offer && offer->State().Shown)
        return offer;
    return nullptr;
  };
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->State().OfferType, static_cast<int>(OfferType::SeasonPassPremiumClaimOffer));
  current()->Close();
  // One frame passes after each close before the result is read.
  engine::Engine::Step(0.02f);
  ASSERT_NE(current(), nullptr) << "closing the claim offer shows its follow-up";
  EXPECT_EQ(current()->State().OfferType, static_cast<int>(OfferType::SeasonPassPremiumClaimOfferClose));
  // The count adds up the panels shown so far and does not fall on a close: claim offer plus
  // follow-up makes 2.
  EXPECT_EQ(Offers->ShownCount(), 2);
  current()->Close();
  engine::Engine::Step(0.02f);
  EXPECT_EQ(current(), nullptr);
  EXPECT_EQ(Offers->ParentTransform()->Children().size(), 0u) << "the chain's end removes the pop-up";
  EXPECT_EQ(closed, std::vector<OfferType>{OfferType::SeasonPassPremiumClaimOfferClose});
}

// Walks each chain by closing whatever panel is current and noting its type. Diamond passes
// through three types and Gold through two, while a purchase on the Gold panel stops after the
// first. In each case the listeners hear a single close, however many panels were shown.
TEST_F(OfferManagerTest, ClosingACurrencyOfferFollowsItsChainAndAPurchaseEndsIt) {
  struct Case {
    const char* Name;
    OfferType First;
    bool Purchase;      // a card of the first panel is bought instead of closing
    std::string Shown;  // the types shown, in order
  };
  const Case cases[] = {
      {"diamond chain", OfferType::Diamond, false, "Diamond,Diamond_Close_1,Diamond_Close_2"},
      {"gold chain", OfferType::Gold, false, "Gold,Gold_Close"},
      {"gold bought", OfferType::Gold, true, "Gold"},
      {"gold close ends at once", OfferType::Gold_Close, false, "Gold_Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string shown;
    int closed = 0;
    // Lives for one pass of the loop, so the count belongs to this case alone.
    engine::Subscription onClosed = OfferManager::OnOfferPanelClosed.Subscribe([&](OfferType) { ++closed; });
    OfferManager::OnOfferPanelView.Raise(c.First);
    // The longest chain has three panels, so the bound of 5 is not reached in a correct run. A
    // chain that led back to itself would fail on the text below instead of hanging the test.
    for (int guard = 0; guard < 5 && OfferPanel::Current() && OfferPanel::Current()->State().Shown; ++guard) {
      OfferPanel* panel = OfferPanel::Current();
      // Read before the close or purchase, since either one may replace the panel.
      shown += (shown.empty() ? "" : ",") + engine::EnumToString(panel->State().Type);
      if (c.Purchase)
        OfferManager::OnCompletedPurchase.Raise();
      else
        panel->Close();
      engine::Engine::Step(0.02f);
    }
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(closed, 1) << "the chain ends with one close";
    EXPECT_EQ(Offers->ParentTransform()->Children().size(), 0u);
  }
}

// No frame is stepped between the request and the check, so the reward must arrive inside the call
// itself. Callers may rely on it having been given when ShowRewardedVideo returns.
TEST_F(OfferManagerTest, ARewardedStepCompletesInsideTheRequestWithoutAnAd) {
  AdManager* ads = AdManager::CreateDefault();
  int completed = 0;
  engine::Subscription sub = SkipAdsSelection::OnSkipAd.Subscribe([&] { ++completed; });
  ads->ShowRewardedVideo();
  EXPECT_EQ(completed, 1);
  ads->OpenedMenuScene();
  EXPECT_EQ(ads->MenuOpenedCount(), 1);
  EXPECT_EQ(ads->InterstitialAttempts(), 0);
}

// Runs the start once per stored state: a missing or unreadable first time is replaced by the
// present time, a readable one is kept as it is, and without a key nothing starts and nothing is
// written.
TEST_F(OfferManagerTest, TheAdSdkStartsWithTheRemoteKeyAndTheFirstTimeIsWrittenOnce) {
  struct Case {
    const char* Name;
    const char* Key;
    const char* StoredFirstTime;  // "AdsFirstTime" before the start; nullptr: absent
    bool Started;
    bool Rewrites;  // the start writes the server time
  };
  const Case cases[] = {
      {"no key: unstarted", "", nullptr, false, false},
      {"a new device", "test-key", nullptr, true, true},
      {"a returning device", "test-key", "2026-01-02 03:04:05", true, false},
      {"a malformed first time", "test-key", "yesterday", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs an ad manager that has not started yet. The reset also drops the objects
    // made in SetUp, so Remote is made anew and Offers must not be used in this test.
    engine::Engine::Reset();
    Remote = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigDataManager>();
    Remote->GameConfigData.AdMediationAndroidId = c.Key;
    Remote->AdvertisementTimeData.AddFreeDuration = 3600;
    // The key is set or deleted in each pass, so a time written by the previous case cannot be
    // taken for this one's.
    if (c.StoredFirstTime)
      PlayerPrefsManager::SetStringPlayerData(AdManager::FirstTimeKey, c.StoredFirstTime);
    else
      PlayerPrefsManager::DeletePlayerPrefKey(AdManager::FirstTimeKey);
    AdManager* ads = AdManager::CreateDefault();
    engine::LogCapture log;
    // This event starts the SDK, so the manager must exist and the log capture must be in place
    // before it is raised.
    CloudSaveController::OnCloudSaveDataLoaded.Raise();
    engine::Engine::StepFrames(3);
    EXPECT_EQ(ads->IsInitialized(), c.Started);
    EXPECT_EQ(ads->IsRewardedVideoAvailable(), c.Started);
    if (!c.Started) EXPECT_TRUE(log.Contains("no ad-mediation key"));
    const std::string first = PlayerPrefsManager::GetStringPlayerData(AdManager::FirstTimeKey);
    if (c.Rewrites) {
      auto written = engine::DateTime::Parse(first);
      ASSERT_TRUE(written) << first;
      // The five seconds allow for the time between the write and this check.
      EXPECT_LT(std::abs((engine::DateTime::UtcNow() - *written).TotalSeconds()), 5.0);
    } else {
      // The text must be unchanged to the letter. Without a key the preference stays absent and
      // reads as empty.
      EXPECT_EQ(first, c.StoredFirstTime ? c.StoredFirstTime : "");
    }
    // Within the ad-free hour since the first start; a day-old first time is past it.
    if (c.Started) EXPECT_EQ(ads->GetIsAdFreeTimeParsed(), c.StoredFirstTime && !c.Rewrites);
    // A rewarded step still completes at once and spends nothing.
    int completed = 0;
    engine::Subscription sub = SkipAdsSelection::OnSkipAd.Subscribe([&] { ++completed; });
    // Holds for the unstarted case too: the reward does not depend on the SDK having started.
    ads->ShowRewardedVideo();
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(OfferManagerTest, TheContentsSettingsReadCleanlyAndABadEntryGetsItsFallback) {
  {
    engine::LogCapture log;
    const std::vector<OfferControlData> settings = OfferManager::LoadSettings();
    EXPECT_EQ(settings.size(), 21u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Offers:")) << "the shipped settings are clean";
    // Pins the position as well as the name: an entry inserted earlier in the list would move this
    // one.
    EXPECT_EQ(settings[16].OfferPanel, "RewardedHeroOffer");
  }
  // Builds a valid Gold entry with a limit of 3 and lays the extra fields over it, so a
  // MaxViewCount of 7 replaces the 3. The call gold({}) passes a null value and not an empty
  // object, and update would throw on null, hence the is_object check.
  const auto gold = [](engine::Json extra) {
    engine::Json e = {{"OfferPanel", "OfferPanel"}, {"OfferType", "Gold"}, {"MaxViewCount", 3}};
    if (extra.is_object()) e.update(extra);
    return e;
  };
  struct Case {
    const char* Name;
    engine::Json List;
    size_t Entries;
    int GoldLimit, GoldSession;
    const char* Logged;
  };
  // Bad input is repaired or left out, with an error logged, and does not fail the load. Of two
  // Gold entries with limits 3 and 7, one entry with 3 remains. When there is no list at all the
  // built-in settings step in, with Gold first, a limit of -1 and an allowance of 999.
  const Case cases[] = {
      {"no list: the built-in settings", engine::Json::object(), 21, -1, 999, "no list of entries"},
      {"an unknown type is left out", engine::Json::array({gold({}), {{"OfferType", "Platinum"}}}), 1, 3, 999,
       "names no offer type"},
      {"a second entry of a type: the first kept", engine::Json::array({gold({}), gold({{"MaxViewCount", 7}})}), 1, 3,
       999, "second settings entry"},
      {"a view limit below -1 reads -1", engine::Json::array({gold({{"MaxViewCount", -5}})}), 1, -1, 999,
       "view limit of -5"},
      {"a negative session allowance reads 999", engine::Json::array({gold({{"SessionVisibleCount", -2}})}), 1, 3, 999,
       "session allowance of -2"},
      {"a type without an entry is named", engine::Json::array({gold({{"SessionVisibleCount", 4}})}), 1, 3, 4,
       "Diamond has no settings entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::LogCapture log;
    const std::vector<OfferControlData> settings = OfferManager::ValidateSettings(c.List);
    EXPECT_EQ(settings.size(), c.Entries);
    // Stops this test before settings[0] is read from an empty list.
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(settings[0].OfferType, OfferType::Gold);
    EXPECT_EQ(settings[0].MaxViewCount, c.GoldLimit);
    EXPECT_EQ(settings[0].SessionVisibleCount, c.GoldSession);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.Logged));
  }
  // A type without an entry takes the first entry's settings when asked for.
  Offers->OfferControlTypes = OfferManager::ValidateSettings(engine::Json::array({gold({})}));
  // The fallback gives the same index as a real match on the first entry, so a result of 0 does
  // not prove that the type has settings.
  EXPECT_EQ(Offers->FindOfferIndex(OfferType::Diamond), 0);
}

// Two waits run side by side, 5 seconds for the interval and 10 for inactivity. The interval ends
// at 5 and is counted once. The touch at 6 moves the idle end from 10 to 16, and the touch at 20
// moves the next one to 30, so the elapsed count is still 0 at 12, 1 at 16.5 and 2 at 30.5.
TEST_F(OfferManagerTest, ATouchRestartsTheInactivityWaitAndTheIntervalRunsOn) {
  Remote->GameConfigData.AdMediationAndroidId = "test-key";
  Remote->AdvertisementTimeData.InterstitialAdInterval = 5;
  Remote->AdvertisementTimeData.InactivityInterstitialAdInterval = 10;
  AdManager* ads = AdManager::CreateDefault();
  CloudSaveController::OnCloudSaveDataLoaded.Raise();
  engine::Engine::StepFrames(3);
  ASSERT_TRUE(ads->IsInitialized());
  // Taken after the SDK has started; the times in the rows are offsets from here.
  const double start = engine::Time::GameTime();
  // Steps of 0.05 can overshoot the target by up to one step. The rows keep at least half a second
  // away from the end of a wait, so this does not change the counts.
  auto runTo = [](double t) {
    while (engine::Time::GameTime() < t) engine::Engine::Step(0.05f);
  };
  struct Row {
    const char* Name;
    double At;
    bool Touch;
    int Elapsed, Ready;
  };
  // The rows share one running clock and one manager, so they must stay in rising order of time,
  // and each builds on the touches before it.
  const Row rows[] = {
      {"both waits running", 4, false, 0, 0},
      {"a touch before the idle time", 6, true, 0, 1},
      {"the old idle time passes unnoticed", 12, false, 0, 1},
      {"idle ten seconds after the touch", 16.5, false, 1, 1},
      {"a touch long after restarts it again", 20, true, 1, 1},
      {"the next idle end", 30.5, false, 2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    runTo(start + r.At);
    if (r.Touch) {
      // The frame between press and release lets the manager see the pointer down. The release is
      // taken up by the frames of the next row.
      engine::Input::PointerDown(0, {10, 10});
      engine::Engine::Step(0.05f);
      engine::Input::PointerUp(0, {10, 10});
    }
    EXPECT_EQ(ads->InactivityElapsedCount(), r.Elapsed);
    EXPECT_EQ(ads->InterstitialReadyCount(), r.Ready) << "the interval wait ignores touches";
    EXPECT_EQ(ads->InterstitialAttempts(), 0) << "nothing is ever shown";
  }
}

}  // namespace

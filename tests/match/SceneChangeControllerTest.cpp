// The hand-over: "MainMenu" counts the visit, clears the cancel flag and closes a leftover wait panel
// 0.2 s later; "Transition" takes the first of its rules that applies and starts the next match once.
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "match/SceneChangeController.h"
#include "progression/GromWheel.h"
#include "records/PlayerPrefsManager.h"
#include "shop/AdManager.h"
#include "shop/OfferManager.h"

namespace matchtest {
namespace {

using Rule = SceneChangeController::TransitionRule;

// One row holds the state that "Transition" finds and the rule it should pick. A WaitingMultiplier
// of 1 leaves the wheel possible, while 3 makes the hunt start without it.
struct HandOverCase {
  std::string Name;
  bool PlayAgain;
  bool Canceled;
  Enums::GameMode Mode;
  bool HeroOfferDue;
  bool WheelSwitchedOff;
  int WaitingMultiplier;
  Rule Expected;
};

class HandOver : public MatchFixture, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, TransitionTakesTheFirstRuleThatApplies) {
  const HandOverCase& c = GetParam();
  SetPlayer(true, 5, 0);
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  // Offers already in the remote config are dropped first, so a hero offer is due only in the rows
  // that ask for one.
  remote->RemoteHeroOfferInfo.HeroOffers.clear();
  // The offer is made for the row's own mode, so a Coop row gets a Coop offer.
  if (c.HeroOfferDue) remote->RemoteHeroOfferInfo.HeroOffers = {{c.Mode, 0, 16, "hero_16", false}};
  remote->GameConfigData.GromWheelDisabled = c.WheelSwitchedOff;
  PlayerPrefsManager::SetUSDMultiply(c.WaitingMultiplier);
  // Declared before the subscription whose callback writes to it, so it is destroyed after that
  // subscription.
  std::vector<OfferType> offers;
  engine::Subscription s = OfferManager::OnOfferPanelView.Subscribe([&](OfferType t) { offers.push_back(t); });
  App()->SetCurrentGameMode(c.Mode);
  App()->IsPlayAgain = c.PlayAgain;
  App()->IsCanceled = c.Canceled;
  // Everything the rules read, from the config to the two flags, is set before this load, since
  // the rule is checked after a single step.
  engine::SceneManager::LoadScene("Transition");
  engine::Engine::Step();
  EXPECT_EQ(SceneChangeController::Instance()->LastRule(), c.Expected);
  // In the row where the wheel could open as well, exactly one offer view and a closed wheel panel
  // show that the first rule ends the search.
  EXPECT_EQ(offers.size(), c.Expected == Rule::HeroOffer ? 1u : 0u);
  if (c.Expected == Rule::HeroOffer) EXPECT_EQ(offers[0], OfferType::HeroRewardedSelect);
  EXPECT_EQ(GromWheel::Instance()->IsPanelActive(), c.Expected == Rule::GromWheel);
  // These two rules are the ones that create a network runner, and it must exist within the same
  // step. For the other rules the runner has to be null.
  const bool startsMatch = c.Expected == Rule::PlayAgain || c.Expected == Rule::MenuStart;
  EXPECT_EQ(App()->NetworkRunner() != nullptr, startsMatch);
  // The way back to the menu takes more than the one step above, so the scene and the cleared flag
  // are looked at half a second later.
  RunFor(0.5);
  if (c.Expected == Rule::Canceled) {
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, "MainMenu");
    EXPECT_FALSE(App()->IsCanceled);
  }
}

// The rows change one condition at a time. Hunt with an offer due gives HeroOffer; without the
// offer it gives GromWheel; with the wheel switched off or a multiplier of 3 it gives PlayAgain.
// The last row has an offer due but PlayAgain false and still gives MenuStart, so the offer is
// tied to playing again.
INSTANTIATE_TEST_SUITE_P(Table, HandOver,
                         ::testing::Values(HandOverCase{"BothOffersDueShowsTheHeroOfferOnly", true, false,
                                                        Enums::GameMode::Hunt, true, false, 1, Rule::HeroOffer},
                                           HandOverCase{"HuntPlayAgainOpensTheGromWheel", true, false,
                                                        Enums::GameMode::Hunt, false, false, 1, Rule::GromWheel},
                                           HandOverCase{"AWheelSwitchedOffStartsTheMatch", true, false,
                                                        Enums::GameMode::Hunt, false, true, 1, Rule::PlayAgain},
                                           HandOverCase{"AWaitingMultiplierStartsTheMatch", true, false,
                                                        Enums::GameMode::Hunt, false, false, 3, Rule::PlayAgain},
                                           HandOverCase{"CoopPlayAgainNeverAWheel", true, false, Enums::GameMode::Coop,
                                                        false, false, 1, Rule::PlayAgain},
                                           HandOverCase{"SurvivePlayAgainNeverAWheel", true, false,
                                                        Enums::GameMode::SurvivorIO, false, false, 1, Rule::PlayAgain},
                                           HandOverCase{"CoopPlayAgainStillShowsTheHeroOffer", true, false,
                                                        Enums::GameMode::Coop, true, false, 1, Rule::HeroOffer},
                                           HandOverCase{"ACancelledMatchmakingGoesBackToTheMenu", false, true,
                                                        Enums::GameMode::Hunt, false, false, 1, Rule::Canceled},
                                           HandOverCase{"TheStartFromTheMenuStartsTheMatch", false, false,
                                                        Enums::GameMode::Hunt, true, false, 1, Rule::MenuStart}),
                         testsupport::RowName());

// Both counters are compared with their values at the start, so visits made before the test do not
// matter. The interstitial count is compared with zero itself.
TEST_F(MatchFixture, EveryMenuVisitCountsOnceAndTellsTheAdControllerWithoutAnInterstitial) {
  const int before = PlayerPrefsManager::MainMenuCountOnSession();
  const int seen = AdManager::Instance()->MenuOpenedCount();
  App()->IsCanceled = true;
  // Going through "Transition" between the visits makes each "MainMenu" load a new visit, and the
  // step after each load lets the scene change take effect. Two rounds must add exactly 2.
  for (int i = 0; i < 2; ++i) {
    engine::SceneManager::LoadScene("Transition");
    engine::Engine::Step();
    engine::SceneManager::LoadScene("MainMenu");
    engine::Engine::Step();
  }
  EXPECT_EQ(PlayerPrefsManager::MainMenuCountOnSession(), before + 2);
  EXPECT_EQ(AdManager::Instance()->MenuOpenedCount(), seen + 2);
  EXPECT_EQ(AdManager::Instance()->InterstitialAttempts(), 0);
  EXPECT_FALSE(App()->IsCanceled);
}

// The two checks close in on the delay from both sides: the panel is still open after 0.15 s and
// closed after 0.15 + 0.1 = 0.25 s.
TEST_F(MatchFixture, AWaitPanelLeftOpenClosesTwoTenthsOfASecondAfterTheMenuOpens) {
  JoinSessionPanel* panel = JoinSessionPanel::Instance();
  panel->EnablePanel();
  engine::SceneManager::LoadScene("MainMenu");
  engine::Engine::Step();
  RunFor(0.15);
  EXPECT_TRUE(panel->IsPanelActive());
  RunFor(0.1);
  EXPECT_FALSE(panel->IsPanelActive());
}

}  // namespace
}  // namespace matchtest

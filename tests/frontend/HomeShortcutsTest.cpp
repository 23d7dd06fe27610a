// The home page's shortcuts in the built menu: the bounty-hunt button goes straight into a
// bounty-hunt match (mode set without its change event, the wait panel, the hand-over scene; online
// or not), the offer shortcuts stay hidden and their presses raise the shop's offer request, the
// welcome offer hides once the records load, and the cash rally's badge follows its tasks.
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "frontend/BottomBarControl.h"
#include "frontend/GromButton.h"
#include "frontend/HomePanelController.h"
#include "frontend/JoinSessionPanel.h"
#include "match/MainApp.h"
#include "platform/engine/Application.h"
#include "records/CloudSaveController.h"
#include "shop/OfferManager.h"
#include "tests/support/TestNames.h"
#include "wallet/CashRallyManager.h"

namespace matchtest {
namespace {

class HomeShortcutsTest : public MatchFixture {
 protected:
  void TearDown() override {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    MatchFixture::TearDown();
  }
  HomePanelController* Home() {
    BottomBarControl* bar = BottomBarControl::Instance();
    if (!RunUntil([bar] { return bar && bar->IsReady() && bar->ActiveIndex() >= 0; }, 2)) return nullptr;
    return engine::FindObjectOfType<HomePanelController>();
  }
};

struct BountyCase {
  const char* Name;
  bool Online;
};

class HomeBountyButton : public HomeShortcutsTest, public ::testing::WithParamInterface<BountyCase> {};

TEST_P(HomeBountyButton, GoesStraightIntoABountyHuntMatchWithoutTheModeEvent) {
  SetPlayer(true, 5, 5);
  HomePanelController* home = Home();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->GetParts().BountyButton, nullptr);
  MainApp::Instance()->SetCurrentGameMode(Enums::GameMode::Hunt);
  int modeEvents = 0;
  engine::Subscription sub = MainApp::OnCurrentModeChanged.Subscribe([&] { ++modeEvents; });
  if (!GetParam().Online) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(home->GetParts().BountyButton->Click());
  EXPECT_EQ(MainApp::Instance()->CurrentGameMode(), Enums::GameMode::BounterHunter);
  EXPECT_EQ(modeEvents, 0);
  ASSERT_NE(JoinSessionPanel::Instance(), nullptr);
  EXPECT_TRUE(JoinSessionPanel::Instance()->IsPanelActive());
  ASSERT_TRUE(RunUntil([this] { return Find("Scene Transition") != nullptr; }, 2)) << "no hand-over scene";
}

INSTANTIATE_TEST_SUITE_P(Rows, HomeBountyButton,
                         ::testing::Values(BountyCase{"online", true}, BountyCase{"offline", false}),
                         testsupport::RowName());

TEST_F(HomeShortcutsTest, OfferShortcutsStayHiddenAndTheirPressesAskTheShopForTheirOffer) {
  SetPlayer(true, 5, 5);
  HomePanelController* home = Home();
  ASSERT_NE(home, nullptr);
  const HomePanelController::Parts& parts = home->GetParts();
  ASSERT_TRUE(parts.NoAdsButton && parts.MegaWheelButton && parts.WelcomeOfferButton);
  for (GromButton* shortcut : {parts.NoAdsButton, parts.MegaWheelButton, parts.WelcomeOfferButton})
    EXPECT_FALSE(shortcut->GetGameObject().ActiveSelf()) << shortcut->GetGameObject().GetName();
  EXPECT_FALSE(home->GetView().NoAdsShown || home->GetView().MegaWheelShown || home->GetView().WelcomeOfferShown);
  // Coming back to Home keeps them hidden.
  BottomBarControl::OnPanelChanged.Raise(Enums::MenuState::Home);
  EXPECT_FALSE(parts.NoAdsButton->GetGameObject().ActiveSelf());
  std::vector<OfferType> asked;
  engine::Subscription sub = OfferManager::OnOfferPanelView.Subscribe([&](OfferType t) { asked.push_back(t); });
  home->OpenNoAdsOffer();
  home->OpenMegaWheelOffer();
  EXPECT_EQ(asked, (std::vector<OfferType>{OfferType::NoAdsMenuOffer, OfferType::MegaWheelOffer}));
}

TEST_F(HomeShortcutsTest, TheCashRallyBadgeFollowsTheRallysClaimableTasksAndItsButtonOpensIt) {
  SetPlayer(true, 0, 0);
  HomePanelController* home = Home();
  ASSERT_NE(home, nullptr);
  CashRally::CashRallyManager* rally = CashRally::CashRallyManager::Instance();
  ASSERT_NE(rally, nullptr);
  const auto badgeMatches = [&] {
    const bool claimable = rally->IsThereAnyClaimable();
    return home->GetView().CashRallyBadgeShown == claimable &&
           home->GetParts().CashRallyBadge->ActiveSelf() == claimable &&
           home->GetParts().CashRallyAnim->IsEnabled() == claimable;
  };
  EXPECT_TRUE(badgeMatches());
  // Matches played: the rally counts its tasks again with the service's progress, and the badge
  // follows when the rally says it is ready.
  SetPlayer(true, 30, 10);
  int initialized = 0;
  engine::Subscription sub = CashRally::CashRallyManager::OnCashRallyInitialized.Subscribe([&] { ++initialized; });
  rally->UpdateTasks();
  ASSERT_TRUE(RunUntil([&] { return initialized > 0; }, 5)) << "the rally never counted its tasks";
  EXPECT_TRUE(badgeMatches());
  CloudSaveController::OnPlayerStatsUpdated.Raise();
  EXPECT_TRUE(badgeMatches());
  ASSERT_TRUE(home->GetParts().CashRallyButton->Click());
  EXPECT_TRUE(rally->State().Shown);
}

}  // namespace
}  // namespace matchtest

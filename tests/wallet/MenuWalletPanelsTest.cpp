// The wallet's panels in the main menu: the micro-task panel, its countdown, the cash rally and the
// exchange offer stand over the pages, hidden, one of each; the menu's "WelcomeOffer" routing and the
// offer's claim reach the menu's own micro-task panel, the offer's rule runs in the menu, a lost
// connection closes the micro-task panel, and all of them leave with the menu.
#include <algorithm>
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "frontend/BottomBarControl.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/MainMenuUIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/DateTime.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "wallet/CashRallyManager.h"
#include "wallet/CorvaniOfferPanel.h"
#include "wallet/MicroTaskController.h"
#include "wallet/MicroTaskTimeController.h"

namespace matchtest {
namespace {

class MenuWalletPanelsTest : public MatchFixture {
 protected:
  // The probe source is static and would outlive the test that replaced it, so it is cleared here
  // before the base class tears down.
  void TearDown() override {
    InternetConnectionManager::ProbeSource = nullptr;
    MatchFixture::TearDown();
  }
  // Asked for anew on each call, because the instance becomes null once a match has started.
  MainMenuUIManager* Menu() const { return MainMenuUIManager::Instance(); }
  // Waits until the bottom bar is ready and has an active tab, for which the index must be 0 or
  // more. The bar is looked up once, before the wait, so it has to exist by the time of the call;
  // if it does not, the result is false.
  bool Ready() {
    BottomBarControl* bar = BottomBarControl::Instance();
    return RunUntil([bar] { return bar && bar->IsReady() && bar->ActiveIndex() >= 0; }, 2);
  }
  // The path is relative to the menu's TopPanels, and a missing object gives null. It needs a live
  // menu, so it cannot be used after a match has started.
  engine::Transform* Under(const std::string& path) const {
    return Menu()->GetGameObject().GetTransform().Find("TopPanels/" + path);
  }
};

TEST_F(MenuWalletPanelsTest, TheMenuHoldsThePanelsHiddenAndItsRoutingOpensItsOwnMicroTaskPanel) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  MicroTaskController* tasks = MicroTaskController::Instance();
  ASSERT_NE(tasks, nullptr);
  for (const char* path : {"MicroTaskPanel", "MicroTaskPanel/MicroTaskTime", "CashRallyManager", "CorvaniOfferPanel"})
    EXPECT_NE(Under(path), nullptr) << path;
  // Compares addresses: the instance that other code reaches must be the very object under the
  // menu, not a second panel elsewhere.
  EXPECT_EQ(&tasks->GetGameObject().GetTransform(), Under("MicroTaskPanel")) << "the menu's panel is the one";
  ASSERT_NE(CashRally::CashRallyManager::Instance(), nullptr);
  ASSERT_NE(CorvaniOfferPanel::Instance(), nullptr);
  EXPECT_FALSE(tasks->State().PanelShown);
  EXPECT_FALSE(CashRally::CashRallyManager::Instance()->State().Shown);
  EXPECT_FALSE(CorvaniOfferPanel::Instance()->State().Shown);

  Menu()->OpenPanelByName("WelcomeOffer", nullptr);
  EXPECT_TRUE(tasks->State().PanelShown);
  EXPECT_FALSE(tasks->State().BlockerShown) << "the routing opens it as sudden";
  // Closed again so that the panel seen after the claim below was opened by the claim and not by
  // the routing.
  tasks->CloseButtonPressed(false);

  // The offer's claim: the Wallet tab, then the panel with its blocker.
  CorvaniOfferPanel::Instance()->DisplayPanel();
  CorvaniOfferPanel::Instance()->ClaimButtonPressed();
  EXPECT_FALSE(CorvaniOfferPanel::Instance()->State().Shown);
  EXPECT_TRUE(tasks->State().PanelShown);
  EXPECT_TRUE(tasks->State().BlockerShown);
  // The panel opens within the claim call, but the bar needs some time to move to its new tab, so
  // the index is read after this wait.
  RunFor(0.6);
  EXPECT_EQ(BottomBarControl::Instance()->ActiveIndex(), 4);
}

// Each row prepares the tutorial flags and the last display time, then raises the loaded event,
// and the offer must decide within that call. The counter and the app opens are set once, so that
// the repeat rule applies in the three rows.
TEST_F(MenuWalletPanelsTest, TheMenusOfferShowsItselfWhenTheRecordsLoadAndItsRuleHolds) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  CorvaniOfferPanel* offer = CorvaniOfferPanel::Instance();
  ASSERT_NE(offer, nullptr);
  BasicCloudSaveDataController& basic = *CloudSaveController::Instance()->PlayerBasicDataController;
  auto& data = basic.BasicData.Data;
  // The rows write through this optional, so it needs a value first.
  if (!data.TutorialProgressData) data.TutorialProgressData = PlayerTutorialProgressData{};
  // A completed first display rules out the first-reach path, and three app opens clear the rule
  // that holds back a single one.
  PlayerPrefsManager::SetCorvaniOfferFirstDisplayCompleted(1);
  PlayerPrefsManager::SetPlayerTotalAppOpenCount(3);
  struct Row {
    const char* Name;
    bool TutorialDone;
    double SecondsSinceLast;
    bool Shown;
  };
  // Taken from the panel itself, so the rows stay right if its threshold changes.
  const double period = offer->ThresholdSeconds;
  for (const Row& r :
       {Row{"half a period since", true, period / 2, false}, Row{"a period and a second since", true, period + 1, true},
        Row{"overdue while a menu tutorial runs", false, period + 1, false}}) {
    SCOPED_TRACE(r.Name);
    // Clears what the previous row left, so a shown offer is this row's own result.
    offer->HidePanel();
    PlayerTutorialProgressData& f = *data.TutorialProgressData;
    // These four steps are done in each row. The ones below follow TutorialDone, so a false leaves
    // menu tutorials open and the overdue offer must wait.
    f.IsGamePlayCompleted = f.IsPlayerNameCompleted = f.IsFirstMatchCompleted = f.IsBestiaryCompleted = true;
    f.IsTrophyCompleted = f.IsSeasonPassCompleted = f.IsWalletCompleted = r.TutorialDone;
    f.IsSurviveStateCompleted = f.IsCoopEventCompleted = r.TutorialDone;
    // Counted back from the real clock. The time the test itself takes makes the stored time
    // older, so a period and a second stays overdue, and half a period leaves ample room.
    const std::string last =
        CorvaniOfferPanel::StoredTimeText(engine::DateTime::UtcNow().AddSeconds(-r.SecondsSinceLast));
    PlayerPrefsManager::SetLastCorvaniOfferDisplayTime(last);
    CloudSaveController::OnCloudSaveDataLoaded.Raise();
    EXPECT_EQ(offer->State().Shown, r.Shown);
    EXPECT_EQ(offer->State().Glowing, r.Shown);
    // When the offer shows, the stored time becomes the present one, which is more than a period
    // later than `last`, so the two texts must differ. In the other rows the text has to stay the
    // same.
    EXPECT_EQ(PlayerPrefsManager::GetStringPlayerData("LastCorvaniOfferDisplayTime") != last, r.Shown)
        << "the time moves on only when shown";
  }
}

// Goes from online to offline and back by changing the engine's reachability, which the replaced
// probe turns into its result. The panel is opened before the loss and again before the return.
TEST_F(MenuWalletPanelsTest, ALostConnectionClosesTheMicroTaskPanelAndOneRegainedLeavesItAsItIs) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  MicroTaskController* tasks = MicroTaskController::Instance();
  ASSERT_NE(tasks, nullptr);
  // The app's connection watcher (the boot here skips the start-up chain that makes it), its probe
  // answered at once: the reachability decides.
  using Probe = InternetConnectionManager::ProbeResult;
  InternetConnectionManager::ProbeSource = [] {
    const bool up = engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
    return engine::Task<Probe>::FromResult(up ? Probe::Success : Probe::ConnectionError);
  };
  std::vector<bool> reports;
  // Subscribed before the watcher is created, so that its first report is caught.
  auto watch =
      InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe([&](bool up) { reports.push_back(up); });
  InternetConnectionManager::CreateDefault();
  ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }, InternetConnectionManager::PassSeconds * 2));
  ASSERT_TRUE(reports.back()) << "online at first";
  // Forgets the first online report; otherwise the count of true below would include it.
  reports.clear();
  tasks->OpenPanel(false);
  ASSERT_TRUE(tasks->State().PanelShown);
  const engine::NetworkReachability online = engine::Application::InternetReachability();
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // Two passes and a little more, so that at least one whole pass falls after the change.
  RunFor(InternetConnectionManager::PassSeconds * 2 + 0.1);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(std::count(reports.begin(), reports.end(), true), 0) << "only losses reported";
  EXPECT_FALSE(tasks->State().PanelShown);
  EXPECT_FALSE(tasks->State().BlockerShown);

  // Opened while still offline, which shows that the panel is closed by a reported loss. The
  // return must then leave it open.
  tasks->OpenPanel(true);
  engine::Application::SetInternetReachability(online);
  // The last entry is a loss at this point and the list is not empty, as checked above, so this
  // waits for the first report of the return.
  ASSERT_TRUE(RunUntil([&] { return reports.back(); }, InternetConnectionManager::PassSeconds * 4));
  EXPECT_TRUE(tasks->State().PanelShown);
}

// Presses the card's own button in the menu and follows it into a match: the menu goes, the
// tutorial step is marked and the record is saved.
TEST_F(MenuWalletPanelsTest, TheFirstMatchCardMarksTheFirstMatchStepAndPlaysTheSelectedMode) {
  SetPlayer(true, 5, 5);  // the tutorial's flags cleared
  ASSERT_TRUE(Ready());
  CloudSaveController* hub = CloudSaveController::Instance();
  // A reference into the hub's record, not a copy, so the checks after the match has started see
  // the new state. The value may still be absent here, which counts as not completed.
  auto& flags = hub->PlayerBasicDataController->BasicData.Data.TutorialProgressData;
  ASSERT_FALSE(flags && flags->IsFirstMatchCompleted);
  MicroTaskController::Instance()->OpenPanel(false);
  engine::Transform* go = Under("MicroTaskPanel/Panel/MicroTaskFirstMatch/Header/GoButton");
  ASSERT_NE(go, nullptr);
  HoldBackSpawnAreas();
  // Goes through the button component, so the wiring from the button to its action is tested too.
  ASSERT_TRUE(go->GetGameObject().GetComponent<engine::Button>()->Click());
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10)) << "the selected mode is played";
  EXPECT_EQ(MainMenuUIManager::Instance(), nullptr);
  ASSERT_TRUE(flags.has_value());
  EXPECT_TRUE(flags->IsFirstMatchCompleted);
  // Marking the step changes the record at once, but the save is finished later, so this pumps
  // until none is pending.
  EXPECT_TRUE(Pump([hub] { return hub->PendingSaveCount() == 0; })) << "and saved";
}

// The four instances must be null once the match has started; one left behind would keep code in
// the match talking to a panel of the old menu.
TEST_F(MenuWalletPanelsTest, ThePanelsLeaveWithTheMenuWhenAMatchStarts) {
  SetPlayer(true, 5, 5);
  ASSERT_TRUE(Ready());
  ASSERT_NE(MicroTaskController::Instance(), nullptr);
  HoldBackSpawnAreas();
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  EXPECT_EQ(MainMenuUIManager::Instance(), nullptr) << "no panel keeps the menu up";
  EXPECT_EQ(MicroTaskController::Instance(), nullptr);
  EXPECT_EQ(MicroTaskTimeController::Instance(), nullptr);
  EXPECT_EQ(CashRally::CashRallyManager::Instance(), nullptr);
  EXPECT_EQ(CorvaniOfferPanel::Instance(), nullptr);
}

}  // namespace
}  // namespace matchtest

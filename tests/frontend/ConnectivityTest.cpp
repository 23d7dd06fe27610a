// The connectivity watcher's reports for sequences of reachability and probe results, the version
// check's comparisons, and the busy overlay and server-warning panels.
#include <gtest/gtest.h>

#include "frontend/ForceUpdateController.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/ProcessingPanel.h"
#include "frontend/SocketServerWarningController.h"
#include "frontend/UnderMaintenancePanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "services/RemoteConfigDataManager.h"
#include "services/SocketManager.h"
#include "services/TextLocalizationManager.h"
#include "tests/support/TestNames.h"

namespace {

using R = engine::NetworkReachability;
using P = InternetConnectionManager::ProbeResult;

// One round of the watcher's loop: the reachability set just before it, paired with the answer
// that a probe made during it would get.
struct Pass {
  R Reach;
  P Probe;  // what the probe answers if this pass probes
};

// Reports is the exact sequence of values raised, in order, so a repeated, missing or extra report
// fails the row as surely as a wrong one.
struct WatchCase {
  const char* Name;
  std::vector<Pass> Passes;
  std::vector<bool> Reports;
  bool PanelAtEnd;
};

class ConnectivityTest : public ::testing::TestWithParam<WatchCase> {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // ProbeSource is static and holds a lambda that refers to locals of the finished test, so it
    // is cleared before anything else could call it.
    InternetConnectionManager::ProbeSource = nullptr;
    engine::Engine::Reset();
  }
};

TEST_P(ConnectivityTest, OnlyAChangeOfTheConnectionIsReported) {
  const WatchCase& c = GetParam();
  // The probe reads this counter by reference, so moving it on changes what the next probe answers
  // without installing a new source.
  size_t pass = 0;
  int probes = 0;
  InternetConnectionManager::ProbeSource = [&] {
    ++probes;
    return engine::Task<P>::FromResult(c.Passes[pass].Probe);
  };
  std::vector<bool> reports;
  // Subscribed before the watcher is created, so even a report from its first frame would be
  // recorded.
  engine::Subscription s =
      InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe([&](bool up) { reports.push_back(up); });
  // Pass 0 runs inside the first frame, so its reachability has to be in place before that step.
  engine::Application::SetInternetReachability(c.Passes[0].Reach);
  InternetConnectionManager* watcher = InternetConnectionManager::CreateDefault();
  engine::Engine::Step();  // the first frame starts the loop and runs its first pass
  // The counter moves on before time does, so a probe made in this step takes its answer from the
  // same entry as the reachability. Each round lasts one PassSeconds, which keeps table entries
  // and watcher passes in step.
  for (pass = 1; pass < c.Passes.size(); ++pass) {
    engine::Application::SetInternetReachability(c.Passes[pass].Reach);
    engine::Engine::StepSeconds(InternetConnectionManager::PassSeconds);
  }
  EXPECT_EQ(reports, c.Reports);
  EXPECT_EQ(watcher->IsPanelActive(), c.PanelAtEnd);
  // The watcher's own state must agree with the last report raised. With no report it is expected
  // to count as available.
  EXPECT_EQ(watcher->IsInternetAvailable(), c.Reports.empty() || c.Reports.back());
  EXPECT_EQ(watcher->IsLoadingImageTurning(), !watcher->IsInternetAvailable());
}

const Pass kUp{R::ReachableViaLocalAreaNetwork, P::Success};
// The network is reachable but the server answers with an error. The table expects this to count
// as no connection, so reachability alone is not enough.
const Pass kUpServerError{R::ReachableViaLocalAreaNetwork, P::ProtocolError};
const Pass kDown{R::NotReachable, P::ConnectionError};
const Pass kCarrierUp{R::ReachableViaCarrierDataNetwork, P::Success};

// In server_answers_an_error the first pass is a success, yet only false is expected, so
// online_launch's single true comes from a later pass than the first. Losing a live connection
// gives two false reports when it lasts two passes or more (airplane_mode_on) and one when it
// lasts a single pass (short_outage), while an offline launch gives just one however long it stays
// down. Moving from local to carrier network raises nothing new.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectivityTest,
    ::testing::Values(
        WatchCase{"online_launch", {kUp, kUp, kUp, kUp}, {true}, false},
        WatchCase{"offline_launch", {kDown, kDown, kDown}, {false}, true},
        WatchCase{"airplane_mode_on", {kUp, kUp, kDown, kDown, kDown}, {true, false, false}, true},
        WatchCase{"airplane_mode_on_and_off", {kUp, kUp, kDown, kDown, kUp, kUp}, {true, false, false, true}, false},
        // Back within one pass: reported once the next probe succeeds.
        WatchCase{"short_outage", {kUp, kUp, kDown, kUp, kUp}, {true, false, true}, false},
        WatchCase{"server_answers_an_error", {kUp, kUpServerError, kUpServerError}, {false}, true},
        WatchCase{"carrier_after_local_network", {kUp, kUp, kCarrierUp, kCarrierUp}, {true}, false}),
    testsupport::RowName());

// Lower and Panel agree in each row below: the update panel is up exactly when the app counts as
// too old.
struct VersionCase {
  const char* Current;
  const char* Minimum;
  bool Lower;
  bool Panel;
};
// The rows carry no name of their own, so one is built from the two versions, which must therefore
// differ as a pair from row to row.
std::string CaseName(const VersionCase& c) { return testsupport::JoinName(c.Current, "vs", c.Minimum); }

class VersionCheckTest : public ::testing::TestWithParam<VersionCase> {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // Puts the version back to 1.0.0, so a row's version is not left behind for later tests.
    engine::Application::SetVersion("1.0.0");
    engine::Engine::Reset();
  }
};

TEST_P(VersionCheckTest, TheAppVersionIsComparedNumberByNumberWithTheRemoteMinimum) {
  const VersionCase& c = GetParam();
  // The remote minimum and the app version are both set before the controller is created, because
  // its results are read without stepping the engine in between.
  auto* remote = engine::GameObject::Create("Remote")->AddComponent<RemoteConfigDataManager>();
  remote->GameConfigData.MinReqVersionAND = c.Minimum;
  engine::Application::SetVersion(c.Current);
  ForceUpdateController* update = ForceUpdateController::CreateDefault();
  // The capture starts after the controller is created, so the error about an empty version has to
  // be logged by one of the queries below.
  engine::LogCapture log;
  EXPECT_EQ(update->IsVersionLower(), c.Lower);
  EXPECT_EQ(update->IsPanelActive(), c.Panel);
  EXPECT_EQ(update->MinVersion(), c.Minimum);
  if (std::string(c.Minimum).empty() || std::string(c.Current).empty())
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionCheckTest,
    ::testing::Values(VersionCase{"1.4.2", "1.4.10", true, true}, VersionCase{"1.5", "1.5.0", true, true},
                      VersionCase{"2.0.0", "1.9.9", false, false}, VersionCase{"1.0.0", "1.0.0", false, false},
                      VersionCase{"1.2.3.4", "1.2.3", false, false}, VersionCase{"1.0.0", "", true, true},
                      // Not a version: logged, and the app goes on.
                      VersionCase{"1.0.0", "1.x", false, false}, VersionCase{"1", "0.3.1", false, false},
                      VersionCase{"1.0.0", "1.2.3.4.5", false, false}),
    testsupport::RowName());

class AppPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(AppPanelsTest, TheBusyOverlaySpinsWhileShownAndItsCloseLeavesTheSpinForTheNextOpening) {
  ProcessingPanel* panel = ProcessingPanel::CreateDefault();
  panel->SetProcessingPanelState(true, true);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(panel->IsButtonShown());
  EXPECT_TRUE(panel->IsSpinning());
  // Closing only hides the overlay. The spin ends with SetProcessingPanelState(false, ...), as the
  // last lines check.
  panel->CloseProcessingPanel();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_TRUE(panel->IsSpinning());
  panel->SetProcessingPanelState(true, false);
  EXPECT_FALSE(panel->IsButtonShown());
  panel->SetProcessingPanelState(false, false);
  EXPECT_FALSE(panel->IsSpinning());
}

TEST_F(AppPanelsTest, TheBusyOverlayShowsATextOrTheTranslationOfAKey) {
  // The localization manager has to exist before a key is shown, since the translation comes from
  // its instance.
  engine::GameObject::Create("Texts")->AddComponent<TextLocalizationManager>();
  ProcessingPanel* panel = ProcessingPanel::CreateDefault();
  panel->SetProcessinngPanelInfo("Claiming Task.", false);
  EXPECT_EQ(panel->InfoText()->GetText(), "Claiming Task.");
  panel->SetProcessinngPanelInfo("LOA1", true);
  EXPECT_EQ(panel->InfoText()->GetText(), TextLocalizationManager::Instance()->GetKeyTranslation("LOA1"));
  // Without this check a lookup that merely echoed an unknown key would pass the line above.
  EXPECT_NE(panel->InfoText()->GetText(), "LOA1");
}

TEST_F(AppPanelsTest, TheMaintenancePanelShowsItsCloseButtonAfterItsDelay) {
  UnderMaintenancePanel* panel = UnderMaintenancePanel::CreateDefault();
  panel->ActivatePanel();
  EXPECT_TRUE(panel->IsShown());
  EXPECT_FALSE(panel->IsCloseButtonShown());
  // The two steps bracket the delay: the button is still hidden at 0.45 seconds and visible by
  // 0.55.
  engine::Engine::StepSeconds(0.45);
  EXPECT_FALSE(panel->IsCloseButtonShown());
  engine::Engine::StepSeconds(0.1);
  EXPECT_TRUE(panel->IsCloseButtonShown());
  panel->DeactivatePanel();
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(AppPanelsTest, AServerWarningIsShownAsPlainTextOfBoundedLength) {
  SocketServerWarningController* warnings = SocketServerWarningController::CreateDefault();
  engine::Engine::Step();
  // Both the colour tags and the control character must be gone from the shown text. The space
  // after \x07 also ends the hex escape, which would otherwise take in any hex digit that
  // followed.
  SocketManager::OnServerWarningMessageReceived.Raise("<color=red>Server</color> restarts\x07 soon");
  EXPECT_TRUE(warnings->IsShown());
  EXPECT_EQ(warnings->WarningMessage()->GetText(), "Server restarts soon");
  warnings->DisplayPanel(std::string(1000, 'a'));
  // The text is cut to exactly the limit, not rejected, so 1000 characters still open the panel.
  EXPECT_EQ(warnings->WarningMessage()->GetText().size(), SocketServerWarningController::MaxMessageLength);
  warnings->QuitPanel();
  EXPECT_FALSE(warnings->IsShown());
}

}  // namespace

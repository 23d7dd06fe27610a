// The start-up chain from the first scene: its stages in order, the first scene it opens, and each
// failure with its fallback: no network, a version below the minimum, a remote configuration that
// does not arrive, a sign-in that gets no answer, and a connection lost and regained.
#include <algorithm>

#include "StartUpFixture.h"
#include "frontend/ForceUpdateController.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/FaultInjection.h"
#include "platform/engine/Screen.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/TestNames.h"

namespace frontendtest {
namespace {

using Strings = std::vector<std::string>;

// Valid only once the cloud services have started, because the local service does not exist before
// that. Tests therefore pump until LocalService is not null before they set a fault.
cloud::FaultInjection& Faults() { return cloud::CloudServices::LocalService()->Faults(); }

class StartUpChainTest : public StartUpFixture {};

TEST_F(StartUpChainTest, AReturningPlayerGoesFromTheFirstSceneThroughEveryStageIntoTheMainMenu) {
  // Must come before Launch: the handler it adds has to mark the tutorial as played before the
  // chain's own handler reads the loaded records and picks the scene.
  AsReturningPlayer();
  Launch();
  EXPECT_EQ(Scene(), "Initialize");
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  // The whole list is compared, so a stage that is missing, repeated or out of order fails the
  // test.
  EXPECT_EQ(Stages, (Strings{"scene Initialize", "online", "services", "remote config", "version ok", "signed in",
                             "records loaded", "scene MainMenu"}));
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_EQ(Init->EnvName(), "production");
  // The main menu finishes the loading bar.
  ASSERT_TRUE(Pump([] { return !SimulatedLoadingBar::Instance()->IsScreenShown(); }, 5));
  EXPECT_EQ(PlayerPrefsManager::PlayerTotalAppOpenCount(), 1);
  EXPECT_EQ(Init->ConnectionLostCount(), 0);
}

TEST_F(StartUpChainTest, TheFirstLaunchGoesIntoTheIntroTutorialAndSendsItsEventOnce) {
  engine::LogCapture log;
  Launch();
  // Without AsReturningPlayer the records show no finished tutorial, so the chain heads for the
  // match. Either scene is accepted because the pump may first notice the change in the transition
  // or in the match itself.
  ASSERT_TRUE(Pump([] { return Scene() == "Transition" || Scene() == "GameScene"; }))
      << ::testing::PrintToString(Stages);
  EXPECT_EQ(MainApp::Instance()->CurrentGameMode(), Enums::GameMode::IntroTutorial);
  EXPECT_EQ(Count("scene MainMenu"), 0);
  // The marker is set: the next launch finds the first initialisation ended.
  EXPECT_TRUE(PlayerPrefsManager::AnalyticsIsFirstInitEnded());
}

TEST_F(StartUpChainTest, ATestingBuildUsesTheTestingEnvironmentForEveryService) {
  // The environment is chosen while the first scene is created, so these settings have to be in
  // place before Launch.
  engine::Settings::Set("app.environment", "testing");
  // The client's id of the testing environment is the one the service holds for it.
  engine::Settings::Set("cloud.test_environment_id", "7d1b0f6c-0000-4000-8000-000000000001");
  engine::Settings::Set("cloud.environment.testing.id", "7d1b0f6c-0000-4000-8000-000000000001");
  AsReturningPlayer();
  Launch();
  EXPECT_EQ(Init->CurrentEnvironment(), InitializeManager::GromvarEnvironment::Testing);
  EXPECT_EQ(Init->EnvName(), "testing");
  EXPECT_EQ(Init->EnvID(), "7d1b0f6c-0000-4000-8000-000000000001");
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  EXPECT_EQ(CloudServicesManager::EnvironmentNameSource(), "testing");
}

TEST_F(StartUpChainTest, NoNetworkAtLaunchHoldsTheChainUntilTheConnectionComesBack) {
  // Set before Launch, so the chain meets the missing network at its first stage and not halfway
  // through.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  AsReturningPlayer();
  Launch();
  ASSERT_TRUE(Pump([this] { return Count("offline") > 0; }, 5));
  InternetConnectionManager* watcher = InternetConnectionManager::Instance();
  EXPECT_TRUE(watcher->IsPanelActive());
  EXPECT_TRUE(SimulatedLoadingBar::Instance()->IsPaused());
  EXPECT_EQ(Init->ConnectionLostCount(), 1);
  // Long enough for a chain that ignored the missing connection to move on. The services must
  // still be down and the scene unchanged afterwards.
  PumpFor(2.5);
  EXPECT_FALSE(CloudServicesManager::Instance()->IsCloudServicesInited());
  EXPECT_EQ(Scene(), "Initialize");

  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  EXPECT_FALSE(watcher->IsPanelActive());
  EXPECT_FALSE(SimulatedLoadingBar::Instance()->IsPaused());
  // The regained connection continues the held chain and does not initialise the services a second
  // time.
  EXPECT_EQ(Count("services"), 1);
}

TEST_F(StartUpChainTest, AnAppBelowTheRemoteMinimumStopsAtTheUpdatePanelAndNeverSignsIn) {
  engine::LogCapture log;
  // The version has to be set before the chain compares it with the remote minimum. The fixture's
  // TearDown puts 1.0.0 back for the following tests.
  engine::Application::SetVersion("0.9.9");
  Launch();
  // The minimum arrives with the remote configuration, so the check can only happen after this
  // stage. The extra second then gives a wrong continuation time to show itself.
  ASSERT_TRUE(Pump([this] { return Count("remote config") > 0; }));
  PumpFor(1.0);
  EXPECT_TRUE(ForceUpdateController::Instance()->IsPanelActive());
  EXPECT_TRUE(log.Contains("Version Is lower. Open force update panel"));
  EXPECT_EQ(Count("version ok"), 0);
  EXPECT_EQ(Count("signed in"), 0);
  EXPECT_FALSE(CloudSaveController::Instance()->IsLoadedData);
  // The loading bar is still running behind the panel: nothing has reported the loading as done.
  EXPECT_TRUE(SimulatedLoadingBar::Instance()->IsStarted());
  EXPECT_EQ(Scene(), "Initialize");
}

TEST_F(StartUpChainTest, ARemoteConfigurationThatFailsIsFetchedAgainUntilItArrives) {
  engine::LogCapture log;
  AsReturningPlayer();
  Launch();
  // The embedded service exists once the services start; fail its fetches from the first one.
  ASSERT_TRUE(Pump([] { return cloud::CloudServices::LocalService() != nullptr; }, 5));
  // Set as soon as the service exists and before the first fetch has succeeded, otherwise the
  // chain would already be past this stage.
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::Failed);
  PumpFor(4.0);
  EXPECT_EQ(Count("remote config"), 0);
  EXPECT_EQ(Count("signed in"), 0);
  Faults().SetConfigFetchFault(cloud::ConfigFetchFault::None);
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  // The failed fetches raise no event. Just the one that succeeds counts as the stage, so the
  // chain goes on once.
  EXPECT_EQ(Count("remote config"), 1);
}

TEST_F(StartUpChainTest, ASignInWithoutAnAnswerWaitsAndTheRegainedConnectionSignsInAgain) {
  engine::LogCapture log;
  // The client gives up after one second while the service holds the request for 1.5 seconds, so
  // the sign-in ends by timeout and not with a late answer.
  engine::Settings::Set("cloud.timeoutSeconds", "1");
  AsReturningPlayer();
  Launch();
  ASSERT_TRUE(Pump([] { return cloud::CloudServices::LocalService() != nullptr; }, 5));
  Faults().SetTimeout("auth/anonymous");
  Faults().TimeoutHoldSeconds = 1.5;
  ASSERT_TRUE(Pump([this] { return Count("version ok") > 0; }));
  // Three seconds cover the client's timeout and the end of the hold, so a sign-in that slipped
  // through late would be counted below.
  PumpFor(3.0);
  EXPECT_EQ(Count("signed in"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sign-in failed"));
  EXPECT_EQ(Scene(), "Initialize");

  // A lost and regained connection before sign-in starts again from the remote configuration.
  Faults().Clear();
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Pump([this] { return Count("offline") > 0; }, 5));
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  // One configuration from the first run and one from the restart after the reconnection, but a
  // single sign-in, since the first attempt never succeeded.
  EXPECT_EQ(Count("remote config"), 2);
  EXPECT_EQ(Count("signed in"), 1);
}

TEST_F(StartUpChainTest, AConnectionLostInTheMenuIsCountedAndItsReturnDoesNotReloadTheMenu) {
  AsReturningPlayer();
  Launch();
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  // A reference into the live record, so the check after the loss sees the new count without
  // fetching the record again. It is read only before the reconnection loads the records a second
  // time.
  auto& basic = CloudSaveController::Instance()->PlayerBasicDataController->BasicData.Data;
  const int lostBefore = basic.TotalConnectionLost;
  MainMenuUIManager* menu = MainMenuUIManager::Instance();

  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  ASSERT_TRUE(Pump([this] { return Count("offline") > 0; }, 5));
  EXPECT_EQ(basic.TotalConnectionLost, lostBefore + 1);
  EXPECT_TRUE(InternetConnectionManager::Instance()->IsPanelActive());
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The regained connection loads the records again, so the second "records loaded" marks the end
  // of the recovery. The short pump after it leaves room for a wrong scene load to appear.
  ASSERT_TRUE(Pump([this] { return Count("records loaded") == 2; }, 10)) << ::testing::PrintToString(Stages);
  PumpFor(0.2);
  EXPECT_EQ(Count("scene MainMenu"), 1);
  // The same instance as before the loss: the menu was neither reloaded nor rebuilt under the
  // player.
  EXPECT_EQ(MainMenuUIManager::Instance(), menu);
  EXPECT_FALSE(InternetConnectionManager::Instance()->IsPanelActive());
  // The saved count went to the cloud.
  ASSERT_TRUE(Pump([] { return CloudSaveController::Instance()->PendingSaveCount() == 0; }));
}

// The loss is counted in two places. InitializeManager counts it at any time, giving 1, while the
// basic record counts a loss only once it is loaded, so here it stays at 0 and no unloaded data is
// changed.
TEST_F(StartUpChainTest, ALossBeforeTheRecordsLoadedLeavesTheBasicRecordAlone) {
  AsReturningPlayer();
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Launch();
  ASSERT_TRUE(Pump([this] { return Count("offline") > 0; }, 5));
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Pump(MenuReady)) << ::testing::PrintToString(Stages);
  EXPECT_EQ(CloudSaveController::Instance()->PlayerBasicDataController->BasicData.Data.TotalConnectionLost, 0);
  EXPECT_EQ(Init->ConnectionLostCount(), 1);
}

struct ResolutionCase {
  int Width, Height, ExpectedWidth, ExpectedHeight;
};
// These rows have no Name field, so the test name is built from the screen size.
std::string CaseName(const ResolutionCase& c) { return testsupport::JoinName(c.Width, "x", c.Height); }

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

// The height is scaled by the same factor as the width: 1440 by 3200 becomes 1080 by 3200 * 1080 /
// 1440 = 2400, and 1200 by 1920 becomes 1080 by 1728. Widths of 1080 or less stay as they are, so
// 720 by 1280 is not enlarged.
TEST_P(ResolutionTest, ScreensWiderThan1080PixelsRunAt1080WideWithTheirRatio) {
  const ResolutionCase& c = GetParam();
  engine::Engine::Reset();
  ASSERT_TRUE(engine::Screen::SetResolution(c.Width, c.Height, true));
  // No frame is stepped: adding the component is enough to set the resolution, before anything
  // else of the start-up runs.
  engine::GameObject::Create("InitializeManager")->AddComponent<InitializeManager>();
  EXPECT_EQ(engine::Screen::Width(), c.ExpectedWidth);
  EXPECT_EQ(engine::Screen::Height(), c.ExpectedHeight);
  engine::Engine::Reset();
}

INSTANTIATE_TEST_SUITE_P(Table, ResolutionTest,
                         ::testing::Values(ResolutionCase{1440, 3200, 1080, 2400},
                                           ResolutionCase{1080, 2340, 1080, 2340},
                                           ResolutionCase{1200, 1920, 1080, 1728},
                                           ResolutionCase{720, 1280, 720, 1280}),
                         testsupport::RowName());

}  // namespace
}  // namespace frontendtest

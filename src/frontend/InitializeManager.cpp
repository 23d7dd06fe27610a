/*
 * Drives start-up as a chain of events. The first good probe of the connection starts the cloud
 * services, parsed remote data leads to the version check, and loaded records lead to the main
 * menu or the tutorial match. The handlers do one step each and return, so the chain can stop at a
 * lost connection and go on later from CurrentPendingStage. One instance owns the environment and
 * the source functions other services read; Awake must claim it and select the environment before
 * OnEnable installs those sources.
 */
#include "frontend/InitializeManager.h"

#include "common/AppConstants.h"
#include "frontend/ForceUpdateController.h"
#include "frontend/InternetConnectionManager.h"
#include "frontend/SimulatedLoadingBar.h"
#include "match/MainApp.h"
#include "platform/cloud/Authentication.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Screen.h"
#include "records/BasicCloudSaveDataController.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "records/PlayerProgressCloudSaveDataController.h"
#include "services/CloudAnalyticsController.h"
#include "services/CloudAuthManager.h"
#include "services/CloudServicesManager.h"
#include "services/PlayerSessionAnalyticsData.h"
#include "services/RemoteConfigController.h"
#include "services/RemoteConfigDataManager.h"

// Only the exact text "testing" selects the test environment; an unset or misspelt value gives
// Production.
InitializeManager::GromvarEnvironment InitializeManager::DesiredEnvironmentSetting() {
  return engine::Settings::GetString("app.environment", "production") == "testing" ? GromvarEnvironment::Testing
                                                                                   : GromvarEnvironment::Production;
}

// A 1440 x 2880 screen has a ratio of 2 and becomes 1080 x 2160; a 1080 x 2400 screen is returned
// unchanged. The outputs are filled before the early return, so callers can use them either way.
void InitializeManager::CappedResolution(int width, int height, int& outWidth, int& outHeight) {
  outWidth = width;
  outHeight = height;
  if (width <= DESIRED_FIXED_WIDTH) return;
  // Single precision, in this order, truncated.
  const float ratio = static_cast<float>(height) / static_cast<float>(width);
  outWidth = DESIRED_FIXED_WIDTH;
  outHeight = static_cast<int>(ratio * static_cast<float>(DESIRED_FIXED_WIDTH));
}

void InitializeManager::Awake() {
  // A second copy stops here, before it can touch the frame rate, the resolution or the
  // environment.
  if (!ClaimInstance(this, true)) return;
  engine::Application::SetTargetFrameRate(60);
  int width = 0, height = 0;
  CappedResolution(engine::Screen::Width(), engine::Screen::Height(), width, height);
  // Comparing the width is enough: the height is only changed together with it.
  if (width != engine::Screen::Width()) {
    std::string error;
    if (!engine::Screen::SetResolution(width, height, true, &error))
      engine::Debug::LogError("Could not set Resolution. Error: {0}", error);
  }
  SelectEnvironment();
}

// The id and the name are set as a pair, so services that ask for one or the other end up in the
// same environment.
void InitializeManager::SelectEnvironment() {
  _currentEnvironment = DesiredEnvironment;
  if (_currentEnvironment == GromvarEnvironment::Production) {
    _envId = GromvarConstants::AppConstants::CLOUD_ProductionEnvironmentID();
    _envName = "production";
  } else {
    _envId = GromvarConstants::AppConstants::CLOUD_TestEnvironmentID();
    _envName = "testing";
  }
}

void InitializeManager::OnEnable() {
  // Without this test a second copy would subscribe as well, and each start-up event would be
  // handled twice.
  if (Instance() != this) return;
  // Every service reads the environment in use, whenever it starts.
  CloudServicesManager::EnvironmentNameSource = [] {
    InitializeManager* self = Instance();
    return self ? self->_envName : std::string("production");
  };
  RemoteConfigController::EnvironmentIdSource = [] {
    InitializeManager* self = Instance();
    return self ? self->_envId : std::string();
  };
  // With no watcher present the connection counts as available, so its absence alone does not hold
  // back the records.
  CloudSaveController::InternetAvailable = [] {
    InternetConnectionManager* watcher = InternetConnectionManager::Instance();
    return !watcher || watcher->IsInternetAvailable();
  };
  _subscriptions +=
      engine::SceneManager::SceneLoaded.Subscribe(this, [this](const engine::Scene& scene) { OnSceneLoaded(scene); });
  _subscriptions += InternetConnectionManager::OnInternetConnectionStateChanged.Subscribe(
      this, [this](bool isActive) { InternetConnectionStateChanged(isActive); });
  _subscriptions +=
      RemoteConfigDataManager::OnRemoteDatasParsedAndReadyToUse.Subscribe(this, [this] { RemoteDataReady(); });
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { InitializationComplete(); });
}

// The sources stay installed while the component is disabled; they are taken down in OnDestroy.
void InitializeManager::OnDisable() { _subscriptions.Clear(); }

void InitializeManager::OnDestroy() {
  // A second copy being destroyed must not remove the sources that the living instance installed.
  if (Instance() != this) return;
  CloudServicesManager::EnvironmentNameSource = nullptr;
  RemoteConfigController::EnvironmentIdSource = nullptr;
  CloudSaveController::InternetAvailable = nullptr;
  ReleaseInstance(this);
}

// Resets the values kept per session and counts this launch. The bar only starts here; the
// connection events pause and continue it.
void InitializeManager::Start() {
  PlayerPrefsManager::SetMainMenuCountOnSession(0);
  PlayerPrefsManager::SetIsPiggyBankDisplayedOnSession(false);
  if (SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance()) bar->StartSimulatedProgress();
  PlayerPrefsManager::SetPlayerTotalAppOpenCount(PlayerPrefsManager::PlayerTotalAppOpenCount() + 1);
}

// A loss during a match leaves the no-internet panel hidden, so the check is made again once the
// main menu is there to show it.
void InitializeManager::OnSceneLoaded(const engine::Scene& scene) {
  if (scene.Name != "MainMenu") return;
  if (InternetConnectionManager* watcher = InternetConnectionManager::Instance())
    watcher->CheckCurrentInternetAvailability();
}

// The order matters: sign-in is tested first because the records are loaded for a signed-in
// player. A missing hub counts as records not loaded.
InitializeManager::PendingStage InitializeManager::CurrentPendingStage() {
  if (!cloud::Authentication::IsSignedIn()) return PendingStage::SignIn;
  CloudSaveController* hub = CloudSaveController::Instance();
  return hub && hub->IsLoadedData ? PendingStage::Completion : PendingStage::RecordLoad;
}

void InitializeManager::InternetConnectionStateChanged(bool isActive) {
  SimulatedLoadingBar* bar = SimulatedLoadingBar::Instance();
  if (!isActive) {
    // This count covers the whole run, while the saved total below only grows once the records are
    // loaded. Losing the connection twice before the load and once after gives 3 here and adds 1
    // to the record.
    ++_connectionLostCount;
    engine::Debug::LogWarning("Start-up: the connection was lost ({0} in this run)", _connectionLostCount);
    CloudSaveController* hub = CloudSaveController::Instance();
    if (hub && hub->IsLoadedData && hub->PlayerBasicDataController) {
      hub->PlayerBasicDataController->BasicData.Data.TotalConnectionLost += 1;
      hub->PlayerBasicDataController->SavePlayerBasicData();
    }
    if (bar) bar->StopProgress();
    return;
  }
  if (bar) bar->ContinueProgress();
  CloudServicesManager* services = CloudServicesManager::Instance();
  // This path serves the first connection of a launch as well as a regained one: until the
  // services are up there is no later stage to restart.
  if (!services || !services->IsCloudServicesInited()) {
    StartCloudServices();
    return;
  }
  StartCoroutine(RaisePendingStageAtEndOfFrame(CurrentPendingStage()));
}

void InitializeManager::StartCloudServices() {
  // Connection events can arrive while an earlier attempt is waiting for its retry; a second loop
  // would then initialize the same services in parallel.
  if (_servicesStart.IsRunning()) return;
  _servicesStart = StartCoroutine(InitializeServicesWithRetry());
}

// Tries until the services are up, their manager is gone or the connection is lost. After a loss
// the loop ends instead of polling, because the next connection event starts a new one through
// StartCloudServices.
engine::Routine InitializeManager::InitializeServicesWithRetry() {
  while (CloudServicesManager* services = CloudServicesManager::Instance()) {
    engine::Task<void> init = services->InitializeCloudServiceAsync();
    co_await init;
    if (services->IsCloudServicesInited()) co_return;
    // The services stay down while the connection is up: try again while it lasts.
    InternetConnectionManager* watcher = InternetConnectionManager::Instance();
    // Tested after the attempt, since the connection may have dropped while it was awaited.
    if (watcher && !watcher->IsInternetAvailable()) co_return;
    engine::Debug::LogWarning("Start-up: the cloud services did not start; trying again in {0} s",
                              ServicesRetrySeconds);
    // Real time, so a paused or slowed game clock does not stretch the wait.
    co_await engine::WaitForSecondsRealtime(ServicesRetrySeconds);
  }
}

// The stage is fixed when the connection returns and not worked out again after the wait. Waiting
// for the end of the frame lets the other listeners of the connection event finish before the
// stage's own event goes out.
engine::Routine InitializeManager::RaisePendingStageAtEndOfFrame(PendingStage stage) {
  co_await engine::EndOfFrame{};
  switch (stage) {
    case PendingStage::SignIn:
      engine::Debug::Log("Start-up: connection back before sign-in; fetching the remote configuration again");
      CloudServicesManager::OnCloudServicesInitialized.Raise();
      break;
    case PendingStage::RecordLoad: {
      engine::Debug::Log("Start-up: connection back before the records arrived; loading them again");
      CloudAuthManager* auth = CloudAuthManager::Instance();
      // The event carries the player's info, so without it nothing is raised.
      if (auth && auth->PlayerInfo) CloudAuthManager::OnCloudAuthenticated.Raise(*auth->PlayerInfo);
      break;
    }
    case PendingStage::Completion:
      engine::Debug::Log("Start-up: connection back with the records loaded");
      CloudSaveController::OnCloudSaveDataLoaded.Raise();
      break;
  }
}

void InitializeManager::RemoteDataReady() {
  engine::Debug::Log("Remote Data Ready controlling versions");
  ForceUpdateController* update = ForceUpdateController::Instance();
  // An outdated version ends the chain: the ready event is withheld, and what waits for it does
  // not start. With no update controller the version passes.
  if (update && update->IsVersionLower()) {
    engine::Debug::Log("Version Is lower. Open force update panel");
    return;
  }
  engine::Debug::Log("Version Is not lower. Continue init");
  CloudServicesManager::OnCloudServicesReady.Raise();
}

void InitializeManager::InitializationComplete() {
  InternetConnectionManager* watcher = InternetConnectionManager::Instance();
  // Leaving while offline loses nothing: with the records loaded, the pending stage is Completion,
  // and the regained connection raises this event again.
  if (watcher && !watcher->IsInternetAvailable()) return;
  CloudSaveController* hub = CloudSaveController::Instance();
  BasicCloudSaveDataController* basic = hub ? hub->PlayerBasicDataController : nullptr;
  // A missing controller or missing progress data both count as a tutorial not yet completed.
  const auto& flags = basic ? basic->BasicData.Data.TutorialProgressData : std::nullopt;
  const std::string scene = engine::SceneManager::GetActiveScene().Name;
  if (flags && flags->IsGamePlayCompleted) {
    // The event can be raised again later in the run; the scene test keeps it from loading the
    // menu over a menu or a match.
    if (scene == "Initialize") engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  // Into the intro-tutorial match, from the first scene only: a records-loaded event heard again
  // during that match must not start a second one over it.
  if (scene != "Initialize") return;
  if (!PlayerPrefsManager::AnalyticsIsFirstInitEnded())
    if (PlayerSessionAnalyticsData* session = CloudAnalyticsController::Session())
      session->SendNoParamAnalyticsData("first_time_init_end");
  // The mode is written to the progress record first and then set in the app, so both name the
  // tutorial before the transition scene loads.
  if (hub && hub->PlayerProgressDataController)
    hub->PlayerProgressDataController->SetPlayerProgressData(Enums::PlayerSavedDataType::SelectedMode,
                                                             static_cast<int>(Enums::GameMode::IntroTutorial));
  if (MainApp* app = MainApp::Instance()) {
    app->SetCurrentGameMode(Enums::GameMode::IntroTutorial);
    app->LoadTransitionScene();
  }
}

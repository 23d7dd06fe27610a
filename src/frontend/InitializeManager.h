#pragma once
// The first scene's component that takes the app from launch to the first playable screen: it fixes
// the frame rate and the resolution, selects the cloud environment, and moves the start-up chain on
// from stage to stage, each started by the event the previous one raised: connectivity, cloud
// services, remote configuration, the version check, sign-in, the record load, and "MainMenu" or the
// intro-tutorial match. A lost connection pauses the loading bar; a regained one re-raises the event
// of the stage that was pending. Kept across scene changes.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"

class InitializeManager : public engine::Component, public engine::Singleton<InitializeManager> {
 public:
  enum class GromvarEnvironment { Testing = 0, Production = 1 };
  // The stage a regained connection restarts.
  enum class PendingStage { SignIn = 0, RecordLoad = 1, Completion = 2 };

  static constexpr int DESIRED_FIXED_WIDTH = 1080;
  static constexpr float ServicesRetrySeconds = 5.0f;

  // The environment builds ask for: "app.environment" = testing, else Production.
  static GromvarEnvironment DesiredEnvironmentSetting();
  // The resolution a screen of this size is run at (wider than 1080 pixels: 1080 wide, same ratio).
  static void CappedResolution(int width, int height, int& outWidth, int& outHeight);

  // Read when the component is created, before it wakes.
  GromvarEnvironment DesiredEnvironment = DesiredEnvironmentSetting();

  const std::string& EnvID() const { return _envId; }
  const std::string& EnvName() const { return _envName; }
  GromvarEnvironment CurrentEnvironment() const { return _currentEnvironment; }
  int ConnectionLostCount() const { return _connectionLostCount; }
  // Which stage a regained connection would restart now.
  static PendingStage CurrentPendingStage();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SelectEnvironment();
  void OnSceneLoaded(const engine::Scene& scene);
  void InternetConnectionStateChanged(bool isActive);
  void RemoteDataReady();
  void InitializationComplete();
  void StartCloudServices();
  engine::Routine InitializeServicesWithRetry();
  engine::Routine RaisePendingStageAtEndOfFrame(PendingStage stage);

  GromvarEnvironment _currentEnvironment = GromvarEnvironment::Production;
  std::string _envId;
  std::string _envName;
  int _connectionLostCount = 0;
  engine::RoutineHandle _servicesStart;
  engine::Subscriptions _subscriptions;
};

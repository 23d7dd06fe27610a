#pragma once
// Watches the connection for the whole app run: every pass reads the device's reachability and, while
// it holds, probes the cloud services' address. Only a change is reported, through
// OnInternetConnectionStateChanged; a lost connection shows the blocking no-internet panel outside
// matches. Survives scene changes.
#include <functional>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Task.h"
#include "platform/engine/Tween.h"

class InternetConnectionManager : public engine::Component, public engine::Singleton<InternetConnectionManager> {
 public:
  // The outcome of one probe request.
  enum class ProbeResult { None = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

  static InternetConnectionManager* CreateDefault();

  // true: the connection is available; false: it was lost.
  static inline engine::Event<bool> OnInternetConnectionStateChanged;
  // The probe itself; unset, a GET of PingAddress() (the embedded cloud service answers in-process).
  static inline std::function<engine::Task<ProbeResult>()> ProbeSource;
  static constexpr float PassSeconds = 2.0f;
  static constexpr double ProbeTimeoutSeconds = 10.0;

  // The cloud services' root address ("internet.ping_address", else "cloud.url"); empty for the
  // embedded service.
  static std::string PingAddress();
  static engine::Task<ProbeResult> DefaultProbe();

  bool IsInternetAvailable() const { return _isInternetAvailable; }
  void CheckInternetAvailability();
  void CheckCurrentInternetAvailability();
  void SetConnetionPanelState(bool isActive);
  bool IsPanelActive() const { return _isPanelActive; }
  bool IsLoadingImageTurning() const { return _loadingTween.IsActive(); }

  void Wire(engine::GameObject* panelContent, engine::Image* loadingImage);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ProbeLoop();
  void EnterUnavailable();

  engine::NetworkReachability _internetReachibility = engine::NetworkReachability::NotReachable;
  ProbeResult _internetConnectionResult = ProbeResult::None;
  bool _isInternetAvailable = true;
  bool _isPanelActive = false;
  engine::Ref<engine::GameObject> _panelContent;
  engine::Ref<engine::Image> _loadingImage;
  engine::Tween _loadingTween;
  engine::RoutineHandle _loop;
};

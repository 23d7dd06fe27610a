/*
 * Runs one endless loop that compares the device's reachability with the last reading and sends a
 * probe when the two agree. The last reading and the last probe result are kept as members, and it
 * is their change that moves the availability flag, the spinning image and the event.
 * EnterUnavailable serves both ways of losing the connection, while only a successful probe
 * restores it. The flag starts as true, so callers asking before the first result are told the
 * connection is there.
 */
#include "frontend/InternetConnectionManager.h"

#include "match/GameManager.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/LocalCloudService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "platform/http/HttpClient.h"

InternetConnectionManager* InternetConnectionManager::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("InternetConnectionManager");
  engine::DontDestroyOnLoad(root);
  auto* manager = root->AddComponent<InternetConnectionManager>();
  engine::GameObject* content = engine::GameObject::Create("NoInternetPanel", &root->GetTransform());
  engine::GameObject* image = engine::GameObject::Create("LoadingImage", &content->GetTransform());
  // Hidden to match _isPanelActive, which starts false: SetConnetionPanelState returns early when
  // the state is unchanged and would not hide it later.
  content->SetActive(false);
  manager->Wire(content, image->AddComponent<engine::Image>());
  return manager;
}

void InternetConnectionManager::Wire(engine::GameObject* panelContent, engine::Image* loadingImage) {
  _panelContent = panelContent;
  _loadingImage = loadingImage;
}

void InternetConnectionManager::Awake() { ClaimInstance(this, true); }

void InternetConnectionManager::Start() { CheckInternetAvailability(); }

void InternetConnectionManager::OnDestroy() { ReleaseInstance(this); }

std::string InternetConnectionManager::PingAddress() {
  std::string address = engine::Settings::GetString("internet.ping_address", "");
  // Falls back only when the first setting is empty; a set ping address wins even if the cloud
  // address differs.
  if (address.empty()) address = engine::Settings::GetString("cloud.url", "");
  return address;
}

engine::Task<InternetConnectionManager::ProbeResult> InternetConnectionManager::DefaultProbe() {
  // Without a route no request leaves the device.
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable)
    co_return ProbeResult::ConnectionError;
  const std::string address = PingAddress();
  if (address.empty()) {
    // The embedded service lives in the process: it is reachable unless it plays the network down.
    cloud::LocalCloudService* local = cloud::CloudServices::LocalService();
    co_return local && local->Faults().Offline() ? ProbeResult::ConnectionError : ProbeResult::Success;
  }
  http::Timeouts timeouts{ProbeTimeoutSeconds, ProbeTimeoutSeconds};
  http::HttpResponse reply = co_await http::HttpClient::Get(address, {}, timeouts);
  if (reply.IsTransportError()) co_return ProbeResult::ConnectionError;
  // A server that answers with 400 or above was reached, yet the result still counts as
  // unavailable in ProbeLoop, where only Success restores the connection.
  if (reply.Status >= 400) co_return ProbeResult::ProtocolError;
  co_return ProbeResult::Success;
}

void InternetConnectionManager::CheckInternetAvailability() {
  // The old loop is stopped first, so a repeated call restarts the checks at once instead of
  // running two loops.
  StopCoroutine(_loop);
  _loop = StartCoroutine(ProbeLoop());
}

engine::Routine InternetConnectionManager::ProbeLoop() {
  while (true) {
    const engine::NetworkReachability reachability = engine::Application::InternetReachability();
    // The stored reading starts as NotReachable. On a connected device the first pass therefore
    // only records the route, and the first probe goes out one pass, 2 seconds, later; on a device
    // with no route the probe runs at once and reports the loss.
    if (reachability == _internetReachibility) {
      engine::Task<ProbeResult> probe = ProbeSource ? ProbeSource() : DefaultProbe();
      const ProbeResult result = co_await probe;
      // The results are compared, not just good against bad, so a move from one kind of failure to
      // another is reported as well.
      if (result != _internetConnectionResult) {
        _internetConnectionResult = result;
        if (result == ProbeResult::Success) {
          engine::Debug::Log("Internet connection available.");
          _isInternetAvailable = true;
          _loadingTween.Kill();
          SetConnetionPanelState(false);
          OnInternetConnectionStateChanged.Raise(true);
        } else {
          engine::Debug::Log("No internet connection available.");
          EnterUnavailable();
          OnInternetConnectionStateChanged.Raise(false);
        }
      }
    } else {
      // A switch between two working routes only updates the reading; the next pass probes the new
      // route if it still holds.
      _internetReachibility = reachability;
      if (reachability == engine::NetworkReachability::NotReachable) {
        EnterUnavailable();
        // The next successful probe is a change again.
        _internetConnectionResult = ProbeResult::None;
        OnInternetConnectionStateChanged.Raise(false);
      }
    }
    co_await engine::WaitForSeconds(PassSeconds);
  }
}

void InternetConnectionManager::EnterUnavailable() {
  _isInternetAvailable = false;
  // The turn repeats forever until a successful probe kills it, so it is started only when none is
  // active.
  if (_loadingImage && !_loadingTween.IsActive())
    _loadingTween =
        engine::tween::LocalRotate(_loadingImage->GetTransform(), {0, 0, 359}, 1.0f, engine::RotateMode::FastBeyond360)
            .SetLoops(-1, engine::LoopType::Yoyo);
  // A running match keeps the screen: its own rules handle the loss.
  SetConnetionPanelState(GameManager::Instance() == nullptr);
}

// Brings up the panel that EnterUnavailable held back during a match. It sends no probe and relies
// on the last known state.
void InternetConnectionManager::CheckCurrentInternetAvailability() {
  if (!_isInternetAvailable) SetConnetionPanelState(true);
}

void InternetConnectionManager::SetConnetionPanelState(bool isActive) {
  if (_isPanelActive == isActive) return;
  _isPanelActive = isActive;
  if (_panelContent) _panelContent->SetActive(isActive);
}

/*
 * Builds the label text from build.json when the component starts, then keeps the socket dot and
 * online count in step with SocketManager's events. The subscriptions live from OnEnable to
 * OnDisable. Start sets the first look and then calls Connected itself, because a connection made
 * before the subscription would otherwise go unnoticed. The handlers and Start write to the same
 * wired parts, so Wire has to come before Start, and an unwired part is skipped.
 */
#include "frontend/BuildDisplayer.h"

#include <fstream>
#include <sstream>

#include "frontend/InitializeManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "services/SocketManager.h"

// An object without BuildNumber counts as build "1", while a BuildNumber of another type, such as
// 42 without quotes, gives none, just like absent or unparsable text.
std::optional<std::string> BuildDisplayer::ReadBuildNumber(const std::optional<std::string>& assetText) {
  if (!assetText) return std::nullopt;
  auto json = engine::json::Parse(*assetText);
  if (!json || !json->is_object()) return std::nullopt;
  auto it = json->find("BuildNumber");
  if (it == json->end()) return std::string("1");
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Version "1.2" with build "7" gives "Build: 1.2.7".
std::string BuildDisplayer::Label(const std::string& version, const std::string& buildNumber, bool testing,
                                  const std::string& envName) {
  std::string label = "Build: " + version + "." + buildNumber;
  if (testing) label += "\nEnv:" + envName;
  return label;
}

void BuildDisplayer::OnEnable() {
  _subscriptions += SocketManager::OnSocketConnected.Subscribe(this, [this] { Connected(); });
  _subscriptions += SocketManager::OnSocketDisconnected.Subscribe(this, [this] { Disconnected(); });
  _subscriptions += SocketManager::OnActivePlayerCountChanged.Subscribe(this, [this](const std::string& count) {
    // Checked again here because a count that arrives after a disconnect would refill the text
    // that Disconnected has emptied.
    SocketManager* socket = SocketManager::Instance();
    if (socket && socket->IsSocketActiveAndConnected() && _parts.ActiveUserCount)
      _parts.ActiveUserCount->SetText("Online: " + count);
  });
}

void BuildDisplayer::OnDisable() { _subscriptions.Clear(); }

void BuildDisplayer::Start() {
  if (_parts.ActiveUsersPanel) _parts.ActiveUsersPanel->SetActive(_parts.IsActivePlayersPanelActive);
  std::optional<std::string> text;
  // A file that cannot be opened leaves the text unset, which ReadBuildNumber passes on as none.
  if (std::ifstream in(engine::Application::ContentPath() / "build.json"); in) {
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  const std::optional<std::string> number = ReadBuildNumber(text);
  InitializeManager* init = InitializeManager::Instance();
  const bool testing = init && init->CurrentEnvironment() == InitializeManager::GromvarEnvironment::Testing;
  if (!number)
    engine::Debug::LogError("Build scriptable object not found in resources directory! Check build log for errors!");
  else if (_parts.Label)
    _parts.Label->SetText(Label(engine::Application::Version(), *number, testing, init ? init->EnvName() : ""));
  if (_parts.ActiveUserCount) _parts.ActiveUserCount->SetText("");
  // Without an InitializeManager the environment counts as not testing, so the count and dot are
  // hidden.
  if (!testing) {
    if (_parts.ActiveUserCount) _parts.ActiveUserCount->GetGameObject().SetActive(false);
    if (_parts.SocketStatus) _parts.SocketStatus->GetGameObject().SetActive(false);
  }
  // Comes after the count was emptied above, or the number just shown would be wiped.
  SocketManager* socket = SocketManager::Instance();
  if (socket && socket->IsSocketActiveAndConnected()) Connected();
}

void BuildDisplayer::Connected() {
  if (_parts.SocketStatus) _parts.SocketStatus->SetColor({0, 1, 0, 1});
  SocketManager* socket = SocketManager::Instance();
  if (_parts.ActiveUserCount) _parts.ActiveUserCount->SetText("Online: " + (socket ? socket->ActiveUserCount() : ""));
}

void BuildDisplayer::Disconnected() {
  if (_parts.SocketStatus) _parts.SocketStatus->SetColor({1, 0, 0, 1});
  if (_parts.ActiveUserCount) _parts.ActiveUserCount->SetText("");
}

/*
 * Decides whether the installed app is too old to go on, and leads the player to the store page.
 * IsVersionLower fetches both version texts, has ParseVersion split them into numbers and
 * CompareVersions order them, and opens the panel when an update is needed. The store address is
 * looked up separately by static methods, which share nothing with the instance but the running
 * platform. The panel has to be wired before the check, since opening it without one shows
 * nothing.
 */
#include "frontend/ForceUpdateController.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Json.h"
#include "platform/sdk/UrlOpener.h"
#include "services/RemoteConfigDataManager.h"

ForceUpdateController* ForceUpdateController::CreateDefault() {
  engine::GameObject* root = engine::GameObject::Create("ForceUpdateController");
  auto* controller = root->AddComponent<ForceUpdateController>();
  engine::GameObject* panel = engine::GameObject::Create("ForceUpdatePanel", &root->GetTransform());
  // Starts hidden, so the panel appears just when a check asks for it.
  panel->SetActive(false);
  controller->Wire(panel);
  return controller;
}

void ForceUpdateController::Awake() { ClaimInstance(this); }

void ForceUpdateController::OnDestroy() { ReleaseInstance(this); }

// "1.2.3" gives {1, 2, 3}, while "5", "1..2", "1.2." and "1.2b" give nothing.
std::optional<std::vector<int>> ForceUpdateController::ParseVersion(const std::string& text) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check catches trailing characters: in "2b" the parser reads 2 and stops at the b. A
    // number too large for an int reports an error and is refused as well.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value < 0) return std::nullopt;
    parts.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  return parts;
}

// Compares as numbers from the left, so 1.10 is higher than 1.9, and {1, 2, 9} against {1, 3} is
// settled at the second place with -1. The bound of 4 is the largest count ParseVersion lets
// through.
int ForceUpdateController::CompareVersions(const std::vector<int>& a, const std::vector<int>& b) {
  for (size_t i = 0; i < 4; ++i) {
    const bool hasA = i < a.size(), hasB = i < b.size();
    if (!hasA && !hasB) return 0;
    if (!hasA) return -1;
    if (!hasB) return 1;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

ForceUpdateController::Platform ForceUpdateController::RunningPlatform() {
  const std::string name = engine::Settings::GetString("app.platform", "other");
  if (name == "android") return Platform::Android;
  if (name == "ios") return Platform::IOS;
  return Platform::Other;
}

// The result and the panel go together: each path that returns true has called ActivatePanel, and
// a false result leaves the panel as it was.
bool ForceUpdateController::IsVersionLower() {
  const std::string current = engine::Application::Version();
  RemoteConfigDataManager* remote = RemoteConfigDataManager::Instance();
  std::string minimum;
  // Platforms other than iOS share the MinReqVersionAND value. Without a remote manager the
  // minimum stays empty and takes the missing-text path below.
  if (remote)
    minimum = RunningPlatform() == Platform::IOS ? remote->GameConfigData.MinReqVersionIOS
                                                 : remote->GameConfigData.MinReqVersionAND;
  // Kept before any check, so MinVersion() reports the text as received, even if empty or not a
  // version.
  _minVersion = minimum;
  if (current.empty() || minimum.empty()) {
    engine::Debug::LogError("Version check: the {0} version text is missing; the update panel opens",
                            current.empty() ? "app" : "minimum");
    ActivatePanel();
    return true;
  }
  const auto currentParts = ParseVersion(current);
  const auto minimumParts = ParseVersion(minimum);
  if (!currentParts || !minimumParts) {
    engine::Debug::LogError("Version check: \"{0}\" is not a version of two to four numbers; not compared",
                            currentParts ? minimum : current);
    return false;
  }
  engine::Debug::Log("Version Comparison: Current: {0} Min: {1}", current, minimum);
  if (CompareVersions(*currentParts, *minimumParts) < 0) {
    engine::Debug::Log("Force update required!");
    ActivatePanel();
    return true;
  }
  engine::Debug::Log("You're up to date!");
  return false;
}

// The first match wins, and a platform's own key goes before the general one in the settings as
// well as in the content file. On Android that means app.store_url_android, then app.store_url,
// then the same two names in settings.json.
std::string ForceUpdateController::StoreUrl() {
  const char* key = "app.store_url";
  switch (RunningPlatform()) {
    case Platform::Android:
      key = "app.store_url_android";
      break;
    case Platform::IOS:
      key = "app.store_url_ios";
      break;
    case Platform::Other:
      break;
  }
  if (auto url = engine::Settings::Find(key)) return *url;
  if (auto url = engine::Settings::Find("app.store_url")) return *url;
  // The deployment's defaults ship with the content; a set value above always wins.
  const auto path = engine::Application::ContentPath() / "settings.json";
  std::ifstream in(path);
  if (!in) return {};
  std::optional<engine::Json> defaults = engine::json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
  if (!defaults || !defaults->is_object()) {
    engine::Debug::LogWarning("The content's settings.json is not a JSON object; no store page is set");
    return {};
  }
  // For other platforms both names are the same, so the second turn finds nothing new. An entry
  // that is not a string is passed over.
  for (const char* name : {key, "app.store_url"})
    if (auto it = defaults->find(name); it != defaults->end() && it->is_string()) return it->get<std::string>();
  return {};
}

void ForceUpdateController::OpenAppPage() { OpenStorePage(); }

void ForceUpdateController::OpenStorePage() {
  const std::string url = StoreUrl();
  // An empty address stops the condition early, so the opener is not called with it; both cases
  // end in the same log line.
  if (url.empty() || !sdk::UrlOpener::OpenUrl(url)) engine::Debug::LogError("The store page could not be opened");
}

// Does nothing when no panel is wired or it no longer exists.
void ForceUpdateController::ActivatePanel() {
  if (_panelContent) _panelContent->SetActive(true);
}

void ForceUpdateController::DeactivatePanel() {
  if (_panelContent) _panelContent->SetActive(false);
}

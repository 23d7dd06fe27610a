/*
 * Turns the backend's login events into one line of text. The constructor subscribes handlers that
 * gather login answers, the player id and matching log warnings in a heap-allocated State. Outcome
 * pumps the app until that State shows the end of the chain or the wait runs out, then words the
 * result from it. The watch must therefore exist before the login starts, because events raised
 * earlier leave no trace in the State.
 */
#include "BackendLogin.h"

#include <regex>

#include "GameApp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "services/OrbelFabManager.h"

struct BackendLoginWatch::State {
  engine::Subscriptions Subs;
  int Sink = -1;
  int ServerAuth = 0;
  // These pointers are tested for null and never read through later, so the responses need not
  // outlive their event.
  std::vector<const void*> Logins;  // null entries are failures
  std::string PlayerId;
  bool IsGuest = false;
  bool Created = false;
  std::vector<std::string> Problems;
};

BackendLoginWatch::BackendLoginWatch() : _state(std::make_unique<State>()) {
  State* s = _state.get();
  s->Subs +=
      OrbelFabManager::OnServerAuthResulted.Subscribe([s](const OrbelFab::OAuthServerResponse*) { ++s->ServerAuth; });
  s->Subs += OrbelFabManager::OnLoginUserResulted.Subscribe([s](const OrbelFab::LoginResponse* r) {
    s->Logins.push_back(r);
    if (r && !r->OrbelFabId.empty()) s->PlayerId = r->OrbelFabId;
    // The guest flag comes from the first answer alone; a second login result leaves it as it was.
    if (r && s->Logins.size() == 1) s->IsGuest = r->IsGuest;
  });
  s->Subs += OrbelFabManager::OnCreateUserResulted.Subscribe([s] { s->Created = true; });
  s->Sink = engine::Debug::AddSink([s](const engine::LogEntry& e) {
    if (e.Level >= engine::LogLevel::Warning && e.Text.find("OrbelFab") != std::string::npos)
      s->Problems.push_back(Untagged(e.Text));
  });
}

// The log sink captures the raw State pointer, so it has to be removed here, before the unique_ptr
// frees the State.
BackendLoginWatch::~BackendLoginWatch() { engine::Debug::RemoveSink(_state->Sink); }

std::string BackendLoginWatch::Untagged(const std::string& text) {
  static const std::regex tags("</?color(=[^>]*)?>");
  return std::regex_replace(text, tags, "");
}

bool BackendLoginWatch::SignedIn() const {
  for (const void* l : _state->Logins)
    if (l) return true;
  return false;
}

std::vector<std::string> BackendLoginWatch::Problems() const { return _state->Problems; }

std::string BackendLoginWatch::Outcome() {
  State* s = _state.get();
  // Three time-outs plus one second of slack: a setting of 10 gives 31 seconds.
  const double wait =
      3 * engine::Settings::GetDouble(OrbelFabManager::TimeoutSettingKey, OrbelFabManager::DefaultTimeoutSeconds) + 1;
  auto ended = [s] {
    if (s->Created) return true;
    return !s->Logins.empty() && !s->Logins.front();  // the login failed: no creation follows
  };
  GameApp::Pump(ended, wait);
  const std::string problem = s->Problems.empty() ? "" : s->Problems.front();
  if (!SignedIn()) {
    // Silence means neither event came. A server auth answer without a login falls through to the
    // failure text instead.
    if (s->Logins.empty() && s->ServerAuth == 0)
      return "no answer from the backend within " + std::to_string(wait) + " s";
    return "failed: " + (problem.empty() ? std::string("the backend refused the login") : problem);
  }
  std::string line = "signed in as " + s->PlayerId + (s->IsGuest ? " (guest)" : "");
  // A second successful login result is tested before Created, so it wins when both are present;
  // Created without it is told as a failed creation.
  if (s->Logins.size() >= 2 && s->Logins[1])
    line += ", backend user created or updated";
  else if (s->Created)
    line += "; the user creation failed: " + problem;
  return line;
}

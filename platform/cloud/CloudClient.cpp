/*
 * Holds the state shared by the cloud classes and carries their calls to a backend, either a
 * remote HTTP service or one embedded in the process. Request checks that the client is ready,
 * sends the call and, when the session is no longer accepted, renews it through Refresh and
 * repeats the call once. Send records calls in InFlight so that Reset can end those still waiting.
 * Reset also raises Generation, which coroutines compare after a wait to notice that their state
 * has been cleared.
 */
#include "platform/cloud/CloudClient.h"

#include "platform/cloud/Analytics.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CredentialStore.h"
#include "platform/cloud/HttpBackend.h"
#include "platform/cloud/LocalBackend.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/http/Url.h"

namespace cloud {

CloudClient& CloudClient::Get() {
  // Created on first use and never deleted, so it stays usable while other statics are destroyed.
  // The hook is registered once and also drops Installer and Starter, which a plain Reset keeps.
  static CloudClient* client = [] {
    auto* c = new CloudClient();
    engine::Engine::AddResetHook([c] {
      c->Reset();
      c->Installer = nullptr;
      c->Starter = nullptr;
    });
    return c;
  }();
  return *client;
}

double CloudClient::TimeoutSeconds() {
  double t = engine::Settings::GetDouble("cloud.timeoutSeconds", 10);
  // A zero or negative setting falls back to 10 seconds.
  return t > 0 ? t : 10;
}

// Made up on the device: the Unreachable error with status 0 makes Authentication report
// RequestFailed, not a refusal.
BackendReply CloudClient::NotInitialized() {
  BackendReply r;
  r.Error = BackendError::Unreachable;
  r.ErrorText = "Cloud services are not initialised";
  return r;
}

BackendReply CloudClient::ShutDown() {
  BackendReply r;
  r.Error = BackendError::Unreachable;
  r.ErrorText = "Cloud services were shut down";
  return r;
}

engine::Task<BackendReply> CloudClient::Send(const std::string& operation, const std::string& bearerToken,
                                             const engine::Json& body) {
  if (!Backend) return engine::Task<BackendReply>::FromResult(NotInitialized());
  uint64_t id = ++LastRequestId;
  engine::TaskSource<BackendReply> source;
  // Recorded before the backend is asked, so the entry is there to erase whenever the reply comes.
  InFlight.emplace(id, source);
  auto reply = Backend->Send(operation, bearerToken, body, TimeoutSeconds());
  // A reply after Reset finds its request already ended: erase and SetResult do nothing then.
  reply.Then([this, id, source](const BackendReply& r) {
    InFlight.erase(id);
    source.SetResult(r);
  });
  return source.GetTask();
}

bool CloudClient::CreateBackend(std::string& error) {
  auto url = engine::Settings::GetString("cloud.url", "");
  if (!url.empty()) {
    auto parsed = http::Url::Parse(url);
    if (!parsed) {
      error = "Setting cloud.url is not an http(s) address";
      return false;
    }
    // Session tokens travel with every request: clear text only to this machine.
    if (parsed->Scheme != "https" && !parsed->IsLoopback()) {
      error = "Setting cloud.url must use https unless it names this machine";
      return false;
    }
    Backend = std::make_unique<HttpBackend>(url);
    return true;
  }
  LocalServiceOptions options;
  options.DataDirectory = engine::Application::DataPath();
  options.RemoteConfigDirectory = engine::Application::ContentPath() / "remote_config";
  auto service = std::make_unique<LocalCloudService>(options);
  // On failure the service is still a local object, so Embedded and Backend stay unset and it is
  // destroyed on return.
  if (!service->Open(&error)) return false;
  // Functions are installed before a backend exists, so no call can arrive ahead of them. Starter
  // runs last, when the service can already be reached through Backend.
  if (Installer) Installer(service->Functions());
  Embedded = std::move(service);
  Backend = std::make_unique<LocalBackend>(*Embedded);
  if (Starter) Starter(*Embedded);
  return true;
}

// Tolerant by design: a missing field or one of the wrong type keeps its default, and an identity
// object with neither field is still added, empty.
PlayerInfo CloudClient::ParsePlayerInfo(const engine::Json& j) {
  PlayerInfo info;
  if (!j.is_object()) return info;
  if (auto it = j.find("Id"); it != j.end() && it->is_string()) info.Id = it->get<std::string>();
  if (auto it = j.find("CreatedAt"); it != j.end() && it->is_string()) info.CreatedAt = it->get<std::string>();
  if (auto it = j.find("Identities"); it != j.end() && it->is_array()) {
    for (auto& i : *it) {
      if (!i.is_object()) continue;
      Identity identity;
      if (auto t = i.find("TypeId"); t != i.end() && t->is_string()) identity.TypeId = t->get<std::string>();
      if (auto u = i.find("UserId"); u != i.end() && u->is_string()) identity.UserId = u->get<std::string>();
      info.Identities.push_back(identity);
    }
  }
  return info;
}

bool CloudClient::AcceptSession(const engine::Json& body) {
  auto text = [&](const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto player = text("playerId");
  auto token = text("sessionToken");
  auto refresh = text("refreshToken");
  // Checked before anything is stored, so a malformed reply leaves the previous session as it was.
  if (player.empty() || token.empty() || refresh.empty()) return false;
  double lifetime = 3600;
  if (auto it = body.find("expiresIn"); it != body.end() && it->is_number()) lifetime = it->get<double>();
  PlayerId = player;
  SessionToken = token;
  Player = ParsePlayerInfo(body.contains("player") ? body["player"] : engine::Json());
  // Counted from the device's clock at arrival: an expiresIn of 600 ends the session ten minutes
  // from now, and a reply without one gives it an hour.
  ExpiresAt = engine::DateTime::UtcNow().AddSeconds(lifetime);
  Expired = false;
  // Keeps the refresh token of this reply, which the next Refresh or anonymous sign-in will load.
  CredentialStore::Save(Environment, {player, refresh});
  // Events held for want of a session go out now.
  Analytics::SendHeld();
  return true;
}

// Leaves PlayerId and the stored credential alone; callers that want the player forgotten clear
// those themselves.
void CloudClient::ForgetSession() {
  SessionToken.clear();
  Player.reset();
  Expired = false;
}

// Renews the session by an anonymous sign-in with the stored refresh token and no bearer token. It
// goes to Send directly and raises no SignedIn event, so a renewal passes unnoticed by listeners.
engine::Task<bool> CloudClient::Refresh() {
  auto credential = CredentialStore::Load(Environment);
  if (!credential || !Backend) co_return false;
  uint64_t generation = Generation;
  engine::Json body = {{"environment", Environment}, {"refreshToken", credential->RefreshToken}};
  auto request = Send("auth/anonymous", "", std::move(body));
  auto reply = co_await request;
  // Must precede AcceptSession, or a late reply would bring back a session that Reset has cleared
  // and save its credential under whatever environment is set now.
  if (generation != Generation) co_return false;
  co_return reply.Ok() && AcceptSession(reply.Body);
}

engine::Task<BackendReply> CloudClient::Request(std::string operation, engine::Json body, bool needsSession) {
  if (!Backend || State != ServicesState::Initialized) co_return NotInitialized();
  // Answered on the device as a 401, so callers handle it like a refusal by the service.
  if (needsSession && SessionToken.empty()) {
    BackendReply r;
    r.Status = 401;
    r.Body = {{"error", "No player is signed in"}, {"code", "NotSignedIn"}};
    co_return r;
  }
  uint64_t generation = Generation;
  // Calls are made first and awaited by name: g++ 12 destroys the temporaries of a co_await
  // expression twice.
  auto request = Send(operation, SessionToken, body);
  auto reply = co_await request;
  if (generation != Generation) co_return NotInitialized();
  // An expired (or no longer known) session is renewed with the kept credential, once.
  if (needsSession && reply.Status == 401 && (reply.Code() == "SessionExpired" || reply.Code() == "InvalidSession")) {
    auto refresh = Refresh();
    bool refreshed = co_await refresh;
    if (generation != Generation) co_return NotInitialized();
    if (refreshed) {
      // SessionToken now holds the renewed token, and body was not moved into the first Send so
      // that it can go out again. A second 401 is returned as it is.
      auto again = Send(operation, SessionToken, body);
      reply = co_await again;
      if (generation != Generation) co_return NotInitialized();
    } else if (!Expired) {
      // The flag limits the event to one per lost session, however many requests fail after it;
      // AcceptSession and ForgetSession clear it. The caller still gets the original 401.
      Expired = true;
      Authentication::Expired.Raise();
    }
  }
  co_return reply;
}

void CloudClient::Reset() {
  // Raised before the waiters are ended, so a coroutine that resumes afterwards already sees the
  // mismatch.
  ++Generation;
  // Waiters get a failure on their next frame (an engine reset drops them instead).
  auto inFlight = std::move(InFlight);
  InFlight.clear();
  for (auto& [id, source] : inFlight) source.SetFaulted(ShutDown());
  if (Embedded) Embedded->ReleaseHeldReplies();
  // LocalBackend is built on a reference to the embedded service, so it has to go first.
  Backend.reset();
  Embedded.reset();
  State = ServicesState::Uninitialized;
  Environment.clear();
  EnvironmentId.clear();
  SessionToken.clear();
  PlayerId.clear();
  Player.reset();
  Expired = false;
  CustomUserId.clear();
  ConfigEnvironmentId.clear();
  Configs.clear();
  HasFetchedConfigs = false;
  // A finished task as the new tail lets the next run's first event start without waiting for this
  // run's.
  AnalyticsChain = engine::Task<void>::Completed();
  // Counted before the queue is cleared: 1,000 held and 5 dropped are logged as 1,005.
  if (!AnalyticsHeld.empty() || AnalyticsHeldDropped > 0)
    engine::Debug::Log("{0} analytics events were not recorded: the consent check never succeeded in this run",
                       AnalyticsHeld.size() + AnalyticsHeldDropped);
  AnalyticsConsented = false;
  AnalyticsHeld.clear();
  AnalyticsHeldDropped = 0;
  // Only the cached copy is cleared; Analytics reads it from CredentialStore again when next
  // needed.
  InstallationId.clear();
}

}  // namespace cloud

/*
 * Sends analytics events to the service one at a time, and keeps them back until consent is given
 * and a session exists. RecordEvent either queues an event in CloudClient or passes it to Deliver,
 * which links a new Send onto the end of AnalyticsChain. The queue is emptied by SendHeld, reached
 * from a successful consent check or from CloudClient::AcceptSession, whichever comes last. The
 * state is CloudClient's, so its Reset ends both queue and consent.
 */
#include "platform/cloud/Analytics.h"

#include "platform/cloud/CloudClient.h"
#include "platform/cloud/CredentialStore.h"
#include "platform/engine/Debug.h"

namespace cloud {
namespace {
engine::Task<void> Send(engine::Task<void> previous, engine::Json body, std::string name) {
  co_await previous;
  auto& c = CloudClient::Get();
  // Checked again after the wait, since the client may have been reset while earlier events were
  // on their way.
  if (c.State != ServicesState::Initialized) co_return;
  // The service records a signed-in player's events only.
  auto request = c.Request("analytics/event", std::move(body), true);
  auto reply = co_await request;
  if (!reply.Ok()) engine::Debug::LogWarning("Analytics event {0} was not recorded: {1}", name, reply.Describe());
}
}  // namespace

engine::Task<ConsentResult> Analytics::CheckForRequiredConsents() {
  auto request = CloudClient::Get().Request("analytics/consents", engine::Json::object(), false);
  auto reply = co_await request;
  ConsentResult result;
  if (!reply.Ok()) {
    result.Error = reply.Describe();
    co_return result;
  }
  if (auto it = reply.Body.find("consents"); it != reply.Body.end() && it->is_array())
    for (auto& c : *it)
      if (c.is_string()) result.Consents.push_back(c.get<std::string>());
  result.Ok = true;
  ReleaseHeld();
  co_return result;
}

void Analytics::RecordEvent(const std::string& name, const engine::Json& parameters) {
  auto& c = CloudClient::Get();
  if (!c.AnalyticsConsented || c.SessionToken.empty()) {
    // The oldest event makes room: with 1,000 held, the next one pushes out the first and the
    // dropped count becomes 1.
    if (c.AnalyticsHeld.size() >= CloudClient::AnalyticsHeldLimit) {
      c.AnalyticsHeld.pop_front();
      ++c.AnalyticsHeldDropped;
    }
    c.AnalyticsHeld.push_back({name, parameters});
    return;
  }
  Deliver(name, parameters);
}

bool Analytics::IsConsented() { return CloudClient::Get().AnalyticsConsented; }

size_t Analytics::HeldCount() { return CloudClient::Get().AnalyticsHeld.size(); }

bool Analytics::IsSending() { return !CloudClient::Get().AnalyticsChain.IsDone(); }

void Analytics::ReleaseHeld() {
  auto& c = CloudClient::Get();
  c.AnalyticsConsented = true;
  SendHeld();
}

void Analytics::SendHeld() {
  auto& c = CloudClient::Get();
  if (!c.AnalyticsConsented || c.SessionToken.empty()) return;
  if (c.AnalyticsHeldDropped > 0)
    engine::Debug::LogWarning(
        "{0} analytics events sent before the consent check were dropped: only the last {1} are kept",
        c.AnalyticsHeldDropped, CloudClient::AnalyticsHeldLimit);
  c.AnalyticsHeldDropped = 0;
  auto held = std::move(c.AnalyticsHeld);
  // A moved-from container has unspecified contents, so it is emptied explicitly.
  c.AnalyticsHeld.clear();
  for (auto& e : held) Deliver(e.Name, e.Parameters);
}

void Analytics::Deliver(const std::string& name, const engine::Json& parameters) {
  auto& c = CloudClient::Get();
  if (c.State != ServicesState::Initialized) {
    engine::Debug::LogWarning("Analytics event {0} dropped: cloud services are not initialised", name);
    return;
  }
  // Environment and user id are fixed now, not when the event's turn in the chain comes.
  engine::Json body = {
      {"environment", c.Environment}, {"userId", AnalyticsUserId()}, {"name", name}, {"params", parameters}};
  // The new task waits for the current tail and then becomes the tail, so events A, B and C go out
  // in that order, each after the previous reply, even a failed one.
  c.AnalyticsChain = Send(c.AnalyticsChain, std::move(body), name);
}

std::string Analytics::AnalyticsUserId() {
  auto& c = CloudClient::Get();
  if (c.InstallationId.empty()) c.InstallationId = CredentialStore::InstallationId();
  return c.InstallationId;
}

}  // namespace cloud

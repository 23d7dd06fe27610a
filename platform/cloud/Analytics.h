#pragma once
// Analytics of the cloud player services: a consent check and custom events with a flat map of
// parameters (numbers, bools and texts, in the caller's order), written by the service as JSON lines
// (analytics.jsonl in its data directory). Recording is fire and forget: it never waits or fails.
// Nothing is recorded before this run's consent check has succeeded and a player is signed in (the
// service records a signed-in player's events only); events sent earlier are held in order (the
// newest 1,000) and recorded once both hold, and dropped when the run ends without them.
#include <string>

#include "platform/cloud/ConsentResult.h"
#include "platform/engine/Json.h"
#include "platform/engine/Task.h"

namespace cloud {

class Analytics {
 public:
  static engine::Task<ConsentResult> CheckForRequiredConsents();
  static void RecordEvent(const std::string& name, const engine::Json& parameters = engine::Json::object());
  // The consent check of this run has succeeded.
  static bool IsConsented();
  // Events waiting for the consent check or the sign-in.
  static size_t HeldCount();
  // Sends the held events once consent and a session are both there (the sign-in calls it).
  static void SendHeld();
  // Events on their way to the service (a caller that prints the sink waits for this to end).
  static bool IsSending();
  // This installation's analytics id.
  static std::string AnalyticsUserId();

 private:
  static void ReleaseHeld();
  static void Deliver(const std::string& name, const engine::Json& parameters);
};

}  // namespace cloud

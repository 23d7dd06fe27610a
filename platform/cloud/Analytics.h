#pragma once
// Analytics of the cloud player services: a consent check and custom events with a flat map of
// parameters (numbers, bools and texts, in the caller's order), written by the service as JSON lines
// (analytics.jsonl in its data directory). Recording is fire and forget.
#include <string>

#include "platform/cloud/ConsentResult.h"
#include "platform/engine/Json.h"
#include "platform/engine/Task.h"

namespace cloud {

class Analytics {
 public:
  static engine::Task<ConsentResult> CheckForRequiredConsents();
  static void RecordEvent(const std::string& name, const engine::Json& parameters = engine::Json::object());
  // This installation's analytics id.
  static std::string AnalyticsUserId();
};

}  // namespace cloud

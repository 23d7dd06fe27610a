/*
 * Records the start parameters and appends each tracked event to one shared list in call order.
 * Tracking does not depend on Start having been called, and Reset empties everything.
 */
#include "platform/sdk/Attribution.h"

#include "platform/engine/Engine.h"

namespace sdk {
namespace {
struct State {
  bool Started = false;
  std::string AppToken, Environment, LogLevel;
  std::vector<AttributionEvent> Events;
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { Attribution::Reset(); });
    return new State();
  }();
  return *s;
}
}  // namespace

void Attribution::Start(const std::string& appToken, const std::string& environment, const std::string& logLevel) {
  auto& s = S();
  s.Started = true;
  s.AppToken = appToken;
  s.Environment = environment;
  s.LogLevel = logLevel;
}
bool Attribution::IsStarted() { return S().Started; }
const std::string& Attribution::Environment() { return S().Environment; }
// The empty Revenue marks a plain event and keeps it distinct from a revenue of 0.
void Attribution::TrackEvent(const std::string& token) { S().Events.push_back({token, std::nullopt, "", ""}); }
void Attribution::TrackRevenue(const std::string& token, double amount, const std::string& currency,
                               const std::string& transactionId) {
  S().Events.push_back({token, amount, currency, transactionId});
}
// This refers to the live list: a later Track call or Reset can invalidate iterators and element
// references.
const std::vector<AttributionEvent>& Attribution::Events() { return S().Events; }
void Attribution::Reset() { S() = State(); }

}  // namespace sdk

/*
 * Counts starts in one counter, built on first use together with the engine reset hook that zeroes
 * it; one start is enough for IsStarted.
 */
#include "platform/sdk/SecondAnalytics.h"

#include "platform/engine/Engine.h"

namespace sdk {
namespace {
int& Count() {
  static int* count = [] {
    engine::Engine::AddResetHook([] { SecondAnalytics::Reset(); });
    return new int(0);
  }();
  return *count;
}
}  // namespace

void SecondAnalytics::Start() { ++Count(); }
bool SecondAnalytics::IsStarted() { return Count() > 0; }
int SecondAnalytics::StartCount() { return Count(); }
void SecondAnalytics::Reset() { Count() = 0; }

}  // namespace sdk

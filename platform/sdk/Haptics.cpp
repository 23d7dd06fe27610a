/*
 * Keeps the haptics switch and the kinds played in one state, built on first use together with the
 * engine reset hook that restores its defaults.
 */
#include "platform/sdk/Haptics.h"

#include "platform/engine/Engine.h"

namespace sdk {
namespace {
struct State {
  bool Active = true;
  std::vector<HapticType> Played;
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { Haptics::Reset(); });
    return new State();
  }();
  return *s;
}
}  // namespace

void Haptics::SetHapticsActive(bool active) { S().Active = active; }
bool Haptics::IsHapticsActive() { return S().Active; }
void Haptics::Play(HapticType type) {
  int value = static_cast<int>(type);
  if (!S().Active || value < 0 || value > 6) return;
  S().Played.push_back(type);
}
const std::vector<HapticType>& Haptics::Played() { return S().Played; }
// Assigns in place, so a reference from Played stays valid but becomes empty.
void Haptics::Reset() { S() = State(); }

}  // namespace sdk

/*
 * Records initialisation, the hide callback and the number of activations in one state, built on
 * first use and cleared by an engine reset.
 */
#include "platform/sdk/Social.h"

#include "platform/engine/Engine.h"

namespace sdk {
namespace {
struct State {
  bool Initialized = false;
  std::function<void(bool)> OnHide;
  int Activations = 0;
};

State& S() {
  static State* s = [] {
    engine::Engine::AddResetHook([] { Social::Reset(); });
    return new State();
  }();
  return *s;
}
}  // namespace

void Social::Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHide) {
  auto& s = S();
  s.Initialized = true;
  s.OnHide = std::move(onHide);
  // Runs before Initialize returns, with the flag and hide callback already stored, so it may
  // query the state or call Hide.
  if (onInitialized) onInitialized();
}
bool Social::IsInitialized() { return S().Initialized; }
void Social::ActivateApp() { ++S().Activations; }
int Social::Activations() { return S().Activations; }
void Social::Hide(bool hidden) {
  if (S().OnHide) S().OnHide(hidden);
}
void Social::Reset() { S() = State(); }

}  // namespace sdk

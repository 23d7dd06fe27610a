/*
 * Runs the frame loop: Step advances the clock once, then moves through the phases in a fixed
 * order, running the hooks of each and the engine's own passes. Phase hooks are kept in one list
 * per phase, and reset hooks in a separate list that only Reset runs. StepFrames, StepSeconds and
 * RunUntil all repeat Step, the last two measuring unscaled time. Reset ends the work of the
 * current run, calls the reset hooks and puts the clock back, leaving hooks registered.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Input.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/Time.h"
#include "platform/engine/TweenManager.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
struct HookEntry {
  int Id;
  Engine::Hook Fn;
};
std::array<std::vector<HookEntry>, static_cast<size_t>(Phase::Count)>& Hooks() {
  static std::array<std::vector<HookEntry>, static_cast<size_t>(Phase::Count)> h;
  return h;
}
std::vector<HookEntry>& ResetHooks() {
  static std::vector<HookEntry> h;
  return h;
}
int g_nextHookId = 1;
Phase g_phase = Phase::Input;
bool g_stepping = false;

void RunHooks(Phase p) {
  // A copy, so a hook can add or remove hooks without upsetting this loop; the change shows the
  // next time the phase runs.
  auto hooks = Hooks()[static_cast<size_t>(p)];
  for (auto& h : hooks) h.Fn();
}
}  // namespace

int Engine::AddPhaseHook(Phase phase, Hook hook) {
  int id = g_nextHookId++;
  Hooks()[static_cast<size_t>(phase)].push_back({id, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  for (auto& v : Hooks()) std::erase_if(v, [id](const HookEntry& e) { return e.Id == id; });
}

int Engine::AddResetHook(Hook hook) {
  int id = g_nextHookId++;
  ResetHooks().push_back({id, std::move(hook)});
  return id;
}

Phase Engine::CurrentPhase() { return g_phase; }
bool Engine::IsStepping() { return g_stepping; }

void Engine::Step(float deltaSeconds) {
  // A frame inside a frame would run every pass again halfway through the passes in progress.
  if (g_stepping) {
    Debug::Assert(false, "Engine::Step was called from inside a frame; the inner step is skipped");
    return;
  }
  Time::Advance(deltaSeconds > 0 ? deltaSeconds : Time::FrameStep());
  g_stepping = true;

  g_phase = Phase::Input;
  RunHooks(Phase::Input);
  Input::Latch();

  g_phase = Phase::NetworkTick;
  RunHooks(Phase::NetworkTick);

  g_phase = Phase::Update;
  RunHooks(Phase::Update);
  World::RunStartsAndUpdates();

  g_phase = Phase::Routines;
  RunHooks(Phase::Routines);
  // Before the routines, so what a continuation sets is already there for routines resumed in this
  // frame.
  Dispatcher::Drain();
  Routines::ResumeFramePhase();

  g_phase = Phase::Tweens;
  RunHooks(Phase::Tweens);
  TweenManager::Advance();
  Animator::AdvanceAll();
  ParticleSystem::AdvanceAll();
  SkeletonAnimation::AdvanceAll();
  VideoPlayer::AdvanceAll();

  g_phase = Phase::LateUpdate;
  RunHooks(Phase::LateUpdate);
  World::RunLateUpdates();

  g_phase = Phase::Audio;
  RunHooks(Phase::Audio);
  AudioSource::AdvanceAll();

  g_phase = Phase::EndOfFrame;
  RunHooks(Phase::EndOfFrame);
  Routines::ResumeEndOfFramePhase();

  g_phase = Phase::Destroy;
  World::FlushDestroys();
  RunHooks(Phase::Destroy);
  SceneManager::ProcessPendingLoad();
  // A second flush, for objects destroyed by the hooks or the scene change after the first one;
  // without it they would last into the next frame.
  World::FlushDestroys();
  g_phase = Phase::Input;
  g_stepping = false;
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
  // The small tolerance keeps rounding in the summed clock from costing an extra frame: for 1
  // second in steps of 0.25 the fourth step ends the loop even if the sum falls a hair short of 1.
  double end = Time::UnscaledTime() + seconds - 1e-9;
  while (Time::UnscaledTime() < end) Step();
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  double end = Time::UnscaledTime() + maxSeconds;
  while (!pred()) {
    // Time is checked only after pred, so a maxSeconds of 0 runs no frame and just returns what
    // pred says.
    if (Time::UnscaledTime() >= end) return pred();
    Step();
  }
  return true;
}

void Engine::Reset() {
  // Work of the run that ends here is dropped, never resumed in the next one.
  detail::BeginNewRun();
  g_stepping = false;
  Routines::StopAll();
  World::Clear();
  // Again, for routines started while the world was being cleared.
  Routines::StopAll();
  Dispatcher::Clear();
  SceneManager::Reset();
  TweenManager::Reset();
  Input::Reset();
  AudioListener::ResetGlobals();
  AudioMixer::ResetAll();
  PlayerPrefs::Close();
  Screen::Reset();
  for (auto& h : ResetHooks()) h.Fn();
  // Subsystems end their pending work in their hooks; what that handed to the queue goes as well.
  Dispatcher::Clear();
  Time::Reset();
  DateTime::ResetUtcStart();
  Application::ClearQuit();
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace engine

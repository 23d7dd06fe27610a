/*
 * Steps every registered tween once per Advance: an entry whose objects are gone is dropped, any
 * other unpaused one moves by its delta time, gets OnUpdate and is finished on reaching its span.
 * The methods share one static list. Kill and KillAll leave entries in it, and the erase at the
 * end of Advance removes them, so each loop skips those that are killed or have a parent.
 */
#include "platform/engine/TweenManager.h"

#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/TweenCore.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<detail::TweenCore>>& List() {
  static std::vector<std::shared_ptr<detail::TweenCore>> l;
  return l;
}
constexpr uint64_t kShakeSeed = 0x5eedu;
}  // namespace

void TweenManager::Register(std::shared_ptr<detail::TweenCore> core) {
  core->CreatedFrame = Time::FrameCount();
  List().push_back(std::move(core));
}

void TweenManager::Advance() {
  auto& list = List();
  const int64_t frame = Time::FrameCount();
  // Tweens created by callbacks during this pass are appended and get their first (empty) step now.
  for (size_t i = 0; i < list.size(); ++i) {
    // Holds its own reference, because a callback may register a tween and reallocate the list, or
    // empty it through Reset.
    std::shared_ptr<detail::TweenCore> c = list[i];
    if (c->Killed || c->Parent) continue;
    // Its callbacks most likely touch the dead object, so none of them runs.
    if (!c->LifetimeOk()) {
      c->Drop();
      continue;
    }
    if (c->Paused) continue;
    double dt = c->CreatedFrame == frame ? 0.0 : (c->Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    c->SetPosition(c->Rendered ? c->Position + dt : dt, false);
    if (c->Killed) continue;
    if (c->OnUpdate) c->OnUpdate();
    if (!c->Killed && !c->Infinite() && c->Position >= c->Span()) c->Finish();
  }
  std::erase_if(list, [](const std::shared_ptr<detail::TweenCore>& c) { return c->Killed || c->Parent; });
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  // Matches are gathered first, since callbacks run by a kill could add to the list while it is
  // being walked.
  std::vector<std::shared_ptr<detail::TweenCore>> hit;
  for (auto& c : List())
    if (!c->Killed && !c->Parent && c->IsTarget(target)) hit.push_back(c);
  for (auto& c : hit) c->Kill(complete);
  return static_cast<int>(hit.size());
}

int TweenManager::KillAll(bool complete) {
  // Works on a copy for the same reason; a tween already killed by an earlier one's callback isn't
  // counted.
  auto all = List();
  int n = 0;
  for (auto& c : all)
    if (!c->Killed && !c->Parent) {
      c->Kill(complete);
      ++n;
    }
  return n;
}

bool TweenManager::IsTweening(const Object* target) {
  for (auto& c : List())
    if (!c->Killed && !c->Parent && c->IsTarget(target)) return true;
  return false;
}

int TweenManager::ActiveCount() {
  int n = 0;
  for (auto& c : List())
    if (!c->Killed && !c->Parent) ++n;
  return n;
}

RandomSource& TweenManager::ShakeRandom() {
  static RandomSource r{kShakeSeed};
  return r;
}

void TweenManager::Reset() {
  auto all = std::move(List());
  List().clear();
  for (auto& c : all) c->Drop();
  // Starts the shake sequence over, so shakes after a reset draw the same numbers again.
  ShakeRandom().Seed(kShakeSeed);
}

}  // namespace engine

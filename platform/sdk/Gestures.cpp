/*
 * Keeps a list of the fingers now down and turns pointer events into finger events. PointerDown
 * adds an entry, PointerMove updates it, and PointerUp removes it and decides between tap, swipe
 * or neither. Moves and ups for an unknown index are ignored.
 */
#include "platform/sdk/Gestures.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace sdk {
namespace {
std::vector<Finger>& Active() {
  static std::vector<Finger>* fingers = [] {
    engine::Engine::AddResetHook([] { Gestures::Reset(); });
    return new std::vector<Finger>();
  }();
  return *fingers;
}

Finger* Find(int index) {
  for (auto& f : Active())
    if (f.Index == index) return &f;
  return nullptr;
}
}  // namespace

void Gestures::PointerDown(int index, engine::Vector2 position, bool overGui) {
  if (Find(index)) PointerUp(index, position);  // a lost up event: close the old touch first
  Finger f;
  f.Index = index;
  f.StartPosition = f.LastPosition = f.Position = position;
  f.StartTime = engine::Time::UnscaledTime();
  f.StartedOverGui = overGui;
  Active().push_back(f);
  FingerDown.Raise(f);
}

void Gestures::PointerMove(int index, engine::Vector2 position) {
  Finger* f = Find(index);
  if (!f) return;
  f->LastPosition = f->Position;
  f->Position = position;
  // Handlers get a copy, since one that feeds in pointer events could change the list and leave
  // the pointer dangling.
  Finger copy = *f;
  FingerUpdate.Raise(copy);
}

void Gestures::PointerUp(int index, engine::Vector2 position) {
  Finger* f = Find(index);
  if (!f) return;
  f->LastPosition = f->Position;
  f->Position = position;
  Finger finger = *f;
  auto& active = Active();
  // The finger is removed before FingerUp is raised, so handlers see a TouchCount without it.
  active.erase(std::remove_if(active.begin(), active.end(), [&](const Finger& x) { return x.Index == index; }),
               active.end());
  double age = engine::Time::UnscaledTime() - finger.StartTime;
  float moved = finger.SwipeDelta().Magnitude();
  FingerUp.Raise(finger);
  // With the default limits, 0.3 seconds and 10 pixels is a tap, 60 pixels a swipe, and 30 pixels
  // neither.
  if (age <= TapSeconds && moved <= TapMovement)
    FingerTap.Raise(finger);
  else if (age <= SwipeSeconds && moved >= SwipeMovement)
    FingerSwipe.Raise(finger);
}

int Gestures::TouchCount() { return static_cast<int>(Active().size()); }
std::vector<Finger> Gestures::Fingers() { return Active(); }
void Gestures::Reset() { Active().clear(); }

}  // namespace sdk

/*
 * Turns input fed at arbitrary moments into state that holds still for a frame. Feeders append key
 * and pointer events to one queue; Latch drops the previous frame's edges, polls the sources, then
 * applies the queue in order, and the getters read the result. Scripted axes skip the queue and
 * are read straight from their map. Everything sits in one State without a lock, so feeding,
 * latching and reading belong on one thread.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/Time.h"

namespace engine {
namespace {
enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
struct Fed {
  Kind What;
  KeyCode Key = KeyCode::None;
  int Finger = 0;
  Vector2 Position;
};
struct Source {
  int Id;
  std::function<void()> Poll;
};
struct State {
  std::vector<Fed> Queue;
  // Held lasts across frames, while Down and Up are one frame's edges and are emptied by each
  // Latch.
  std::set<KeyCode> Held;
  std::vector<KeyCode> Down;
  std::vector<KeyCode> Up;
  std::map<KeyCode, int64_t> DownFrame;
  std::map<std::string, float> Axes;
  std::vector<Touch> Touches;
  Vector2 Mouse;
  bool MouseDown = false, MouseUp = false;
  int64_t Frame = -1;
  std::vector<Source> Sources;
  int NextSourceId = 1;
};
// A function-local static is built on first call, so code that runs during static initialization
// can already use it.
State& S() {
  static State s;
  return s;
}
bool Contains(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }
// Skips ended touches: a finger lifted and pressed again in one frame has two entries, and only
// the live one may match. The pointer goes stale once Touches grows or is cleared.
Touch* FindTouch(int finger) {
  for (auto& t : S().Touches)
    if (t.FingerId == finger && t.Phase != TouchPhase::Ended && t.Phase != TouchPhase::Canceled) return &t;
  return nullptr;
}
// Either key of a pair counts once, and opposite directions cancel to 0.
float KeyAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
  float v = 0;
  if (Input::GetKey(plusA) || Input::GetKey(plusB)) v += 1;
  if (Input::GetKey(minusA) || Input::GetKey(minusB)) v -= 1;
  return v;
}
}  // namespace

Event<const Touch&> Input::OnPointerDown;
Event<const Touch&> Input::OnPointerMove;
Event<const Touch&> Input::OnPointerUp;

float Input::GetAxis(const std::string& name) {
  float v = 0;
  auto it = S().Axes.find(name);
  if (it != S().Axes.end()) v = it->second;
  if (name == "Horizontal")
    v += KeyAxis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  else if (name == "Vertical")
    v += KeyAxis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  // A scripted 0.5 plus a held D makes 1.5, which is cut to 1.
  return Mathf::Clamp(v, -1.0f, 1.0f);
}

bool Input::GetKey(KeyCode key) { return S().Held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return Contains(S().Down, key); }
bool Input::GetKeyUp(KeyCode key) { return Contains(S().Up, key); }
bool Input::AnyKeyDown() { return !S().Down.empty(); }
const std::vector<KeyCode>& Input::KeysDownThisFrame() { return S().Down; }
int64_t Input::KeyDownFrame(KeyCode key) {
  auto it = S().DownFrame.find(key);
  return it == S().DownFrame.end() ? -1 : it->second;
}
int64_t Input::LatchedFrame() { return S().Frame; }

bool Input::GetMouseButton(int button) {
  if (button != 0) return false;
  // Already false in the frame that lifts finger 0, even if that frame also pressed it.
  return FindTouch(0) != nullptr;
}
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().MouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().MouseUp; }
Vector2 Input::MousePosition() { return S().Mouse; }
int Input::TouchCount() { return static_cast<int>(S().Touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = S().Touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return S().Touches; }

void Input::PressKey(KeyCode key) { S().Queue.push_back({Kind::KeyDown, key, 0, {}}); }
void Input::ReleaseKey(KeyCode key) { S().Queue.push_back({Kind::KeyUp, key, 0, {}}); }
void Input::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}
void Input::SetAxis(const std::string& name, float value) { S().Axes[name] = std::isnan(value) ? 0.0f : value; }
void Input::ClearAxes() { S().Axes.clear(); }
void Input::PointerDown(int finger, const Vector2& p) {
  S().Queue.push_back({Kind::PointerDown, KeyCode::None, finger, p});
}
void Input::PointerMove(int finger, const Vector2& p) {
  S().Queue.push_back({Kind::PointerMove, KeyCode::None, finger, p});
}
void Input::PointerUp(int finger, const Vector2& p) {
  S().Queue.push_back({Kind::PointerUp, KeyCode::None, finger, p});
}

int Input::AddSource(std::function<void()> poll) {
  int id = S().NextSourceId++;
  S().Sources.push_back({id, std::move(poll)});
  return id;
}
void Input::RemoveSource(int id) {
  std::erase_if(S().Sources, [id](const Source& s) { return s.Id == id; });
}

void Input::Latch() {
  State& s = S();
  s.Frame = Time::FrameCount();
  s.Down.clear();
  s.Up.clear();
  s.MouseDown = s.MouseUp = false;
  // Fingers lifted last frame are gone; the rest rest until they move.
  std::erase_if(s.Touches,
                [](const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled; });
  for (auto& t : s.Touches) {
    t.Phase = TouchPhase::Stationary;
    t.DeltaPosition = {};
  }
  // Polled from a copy, so a source may add or remove sources while it runs; one removed during
  // this loop still gets its poll.
  auto sources = s.Sources;
  for (auto& src : sources) src.Poll();

  // Taken after polling, so that what the sources feed counts in this frame. Events fed by the
  // handlers below land in the emptied queue and wait for the next Latch.
  auto queue = std::move(s.Queue);
  s.Queue.clear();
  for (const Fed& f : queue) {
    switch (f.What) {
      case Kind::KeyDown:
        // Only a key not yet held gives an edge, so repeated presses of a held key are ignored.
        if (s.Held.insert(f.Key).second) {
          if (!Contains(s.Down, f.Key)) s.Down.push_back(f.Key);
          s.DownFrame[f.Key] = s.Frame;
        }
        break;
      case Kind::KeyUp:
        if (s.Held.erase(f.Key) > 0 && !Contains(s.Up, f.Key)) s.Up.push_back(f.Key);
        break;
      case Kind::PointerDown: {
        if (FindTouch(f.Finger)) break;  // already down
        Touch t;
        t.FingerId = f.Finger;
        t.Position = t.PressPosition = f.Position;
        t.Phase = TouchPhase::Began;
        s.Touches.push_back(t);
        if (f.Finger == 0) {
          s.MouseDown = true;
          s.Mouse = f.Position;
        }
        OnPointerDown.Raise(t);
        break;
      }
      case Kind::PointerMove: {
        Touch* t = FindTouch(f.Finger);
        if (!t) break;
        // Steps add up over the frame: moves from x = 0 to 3 and then to 5 give 3 + 2 = 5.
        t->DeltaPosition = t->DeltaPosition + (f.Position - t->Position);
        t->Position = f.Position;
        // A finger pressed in this frame stays Began although it moved, so code that polls phases
        // still sees the press.
        if (t->Phase != TouchPhase::Began) t->Phase = TouchPhase::Moved;
        if (f.Finger == 0) s.Mouse = f.Position;
        Touch copy = *t;
        OnPointerMove.Raise(copy);
        break;
      }
      case Kind::PointerUp: {
        Touch* t = FindTouch(f.Finger);
        if (!t) break;
        t->DeltaPosition = t->DeltaPosition + (f.Position - t->Position);
        t->Position = f.Position;
        // The touch stays in the list as Ended until the next Latch removes it.
        t->Phase = TouchPhase::Ended;
        if (f.Finger == 0) {
          s.MouseUp = true;
          s.Mouse = f.Position;
        }
        Touch copy = *t;
        OnPointerUp.Raise(copy);
        break;
      }
    }
  }
}

void Input::Reset() {
  State& s = S();
  // The pointer events are static members outside State, so their subscribers stay.
  s = State{};
}

}  // namespace engine

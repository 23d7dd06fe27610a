#pragma once
// Input as the game reads it, latched once per frame in the main loop's Input phase. Whatever feeds it
// (the front end, the headless autopilot, a test) calls the Press / Release / Pointer / SetAxis
// functions at any time, or registers a source that is polled at the start of the Input phase; the
// events take effect in the next Input phase, in the order given.
//
// Edges hold for exactly one frame: GetKeyDown is true from the Input phase that latched the press
// until the next Input phase, so every tick and update of that frame sees it, and no later frame does.
// A press and release fed for the same frame give both edges (and GetKey false). Finger 0 is also the
// mouse (button 0).
//
// Axes "Horizontal" and "Vertical": a scripted value (SetAxis) plus the arrow keys and WASD, clamped
// to [-1, 1]. No smoothing: GetAxis equals GetAxisRaw.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/Math.h"
#include "platform/engine/Touch.h"

namespace engine {

class Input {
 public:
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKeyDown();
  // The keys that went down in this frame, in the order they were fed.
  static const std::vector<KeyCode>& KeysDownThisFrame();
  // The frame whose Input phase latched the key's last press (-1: never).
  static int64_t KeyDownFrame(KeyCode key);
  // The frame of the last Input phase.
  static int64_t LatchedFrame();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static int TouchCount();
  // An empty touch for an index out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  // Feeding.
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Down and up in the same frame.
  static void TapKey(KeyCode key);
  // Held until changed; NaN reads 0.
  static void SetAxis(const std::string& name, float value);
  static void ClearAxes();
  static void PointerDown(int fingerId, const Vector2& position);
  static void PointerMove(int fingerId, const Vector2& position);
  static void PointerUp(int fingerId, const Vector2& position);
  static int AddSource(std::function<void()> poll);
  static void RemoveSource(int id);

  // Raised in the Input phase as the latched pointer events are applied.
  static Event<const Touch&> OnPointerDown;
  static Event<const Touch&> OnPointerMove;
  static Event<const Touch&> OnPointerUp;

  // The Input phase.
  static void Latch();
  // Forgets every key, finger, axis, queued event and source (Engine::Reset).
  static void Reset();
};

}  // namespace engine

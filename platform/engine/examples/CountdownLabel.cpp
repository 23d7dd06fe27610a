#include "platform/engine/examples/CountdownLabel.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweening.h"

namespace engine::examples {

// Awake: own references only; other objects may not be awake yet.
void CountdownLabel::Awake() { _text = GetComponent<Text>(); }

// OnEnable / OnDisable: subscribe and unsubscribe as a pair, so a pooled or toggled object never
// listens twice and never listens while off.
void CountdownLabel::OnEnable() {
  _subscriptions += OnGamePaused.Subscribe(this, [this](bool paused) { _paused = paused; });
}

// Start: everything in the scene is awake; read settings, start routines.
void CountdownLabel::Start() { StartCoroutine(Count()); }

void CountdownLabel::OnDisable() {
  _subscriptions.Clear();
  tween::Kill(&GetTransform());  // routines stop by themselves; tweens are stopped here
}

Routine CountdownLabel::Count() {
  for (int left = Seconds; left > 0; --left) {
    if (_text) _text->SetText(std::to_string(left));
    GetTransform().SetLocalScale(Vector3::One() * 1.3f);
    tween::Scale(GetTransform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    co_await WaitForSeconds(1.0f);
    while (_paused) co_await NextFrame{};
  }
  // Deactivating ends this routine; raise first, then hide.
  Finished.Raise();
  GetGameObject().SetActive(false);
}

}  // namespace engine::examples

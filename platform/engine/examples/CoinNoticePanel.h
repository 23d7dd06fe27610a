#pragma once
// The worked example panel of docs/ARCHITECTURE.md: a notice that adds up the coins earned ("+5",
// then "+12"), offers a Collect button while something is pending, and hides itself three seconds
// after the last earning. Collect asks the owner of the coins through ExampleRequests and hides.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

namespace engine::examples {

class CoinNoticePanel : public Component, public Singleton<CoinNoticePanel> {
 public:
  // Raised by whoever earns coins (the match in the game); the panel only listens.
  static inline Event<int> OnCoinsEarned;
  static constexpr float HideAfter = 3.0f;

  // The scene references, built by BuildParts (or set by a template).
  struct Parts {
    Ref<GameObject> Content;
    Ref<Text> Amount;
    Ref<Button> Collect;
  };
  // Everything the panel shows; tests and watches read this and nothing else.
  struct View {
    bool Shown = false;
    std::string Amount;
    bool CollectEnabled = false;
    bool operator==(const View&) const = default;
  };

  static CoinNoticePanel* Create(Transform& parent);
  static Parts BuildParts(GameObject& root);

  // The rule, free of objects: what a pending amount shows.
  static View Compose(int pending);

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Earned(int coins);
  void CollectPressed();
  Routine HideLater();
  // The only place that writes texts and toggles objects.
  void Apply(const View& view);

  Parts _parts;
  View _view;
  int _pending = 0;
  RoutineHandle _hide;
  Subscriptions _subscriptions;
};

}  // namespace engine::examples

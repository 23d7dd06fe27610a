#pragma once
// The home page's hero model: shown (idling, turned back to its start) whenever Home is the page and
// hidden on every other page; while Home is shown a finger dragged sideways turns it about its
// vertical axis, one degree a pixel, the other way from the drag. A drag that starts over the
// interface turns nothing. Its whole state is one View.
#include <functional>

#include "common/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Singleton.h"

class MainMenuCharacterRotator : public engine::Component, public engine::Singleton<MainMenuCharacterRotator> {
 public:
  static constexpr float RotTreshold = 0.01f;  // pixels of sideways movement below which nothing turns
  static constexpr float RotateAmount = 1;     // degrees a pixel
  static constexpr float StartYaw = 60;        // the model's turn whenever Home is shown

  struct View {
    bool ModelShown = true;
    bool HomePanelActive = true;
    bool TouchStarted = false;
    float Yaw = StartYaw;
    bool operator==(const View&) const = default;
  };

  // Whether a screen point lies over an interface element (a drag starting there turns nothing);
  // none: the model's part of the screen is never covered.
  std::function<bool(const engine::Vector2&)> IsOverInterface;

  void Wire(engine::GameObject* model);
  void MenuPanelActiveControl(Enums::MenuState state);
  void PlayerSetActive(bool active);
  // The gesture, each safe to call every frame.
  void CheckTouchDown();
  void CheckRotation();
  void CheckTouchUp();
  const View& GetView() const { return _view; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply();

  engine::Ref<engine::GameObject> _playerTransform;
  engine::Vector2 _oldTouchPos;
  View _view;
  engine::Subscriptions _subscriptions;
};

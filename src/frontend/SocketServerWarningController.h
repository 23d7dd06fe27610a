#pragma once
// Shows the warning texts that the presence socket receives. The text comes from a server: it is
// shown as plain text, markup and control characters taken out, and capped in length.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class SocketServerWarningController : public engine::Component,
                                      public engine::Singleton<SocketServerWarningController> {
 public:
  static constexpr size_t MaxMessageLength = 300;

  static SocketServerWarningController* CreateDefault();
  // The received text as the panel shows it.
  static std::string PlainText(const std::string& message);

  void DisplayPanel(const std::string& message);
  void QuitPanel();
  bool IsShown() const { return _panelContentss && _panelContentss->ActiveSelf(); }
  const engine::Text* WarningMessage() const { return _warningMessage.Get(); }

  void Wire(engine::GameObject* content, engine::Text* message);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _panelContentss;
  engine::Ref<engine::Text> _warningMessage;
  engine::Subscription _received;
};

#pragma once
// The pop-up in which the player pastes the exchange pay ID and sends it for verification, or
// follows the link that shows where to copy it. It closes itself, and the micro-task panel, when any
// verification succeeds; after a failure the wallet tabs open it again.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Text.h"

class CorvaniIDVerificationPanel : public engine::Component, public engine::Singleton<CorvaniIDVerificationPanel> {
 public:
  // The pop-up with its field, its two buttons and the reconfirm text; hidden.
  static CorvaniIDVerificationPanel* CreateDefault();
  void Wire(engine::GameObject* content, engine::InputField* field, engine::Button* getPayIdButton,
            engine::Button* verifyIdButton, engine::GameObject* reconfirmText);

  // Shows the pop-up; the reconfirm text only when the player is asked to enter the pay ID again.
  // The field keeps what it held.
  void DisplayPanel(bool isReactivateID);
  // Hides the pop-up and closes the micro-task panel.
  void QuitPanel();
  // Buttons.
  void VerifyCorvaniId() { VerifyCorvaniIDButtonPressed(); }
  void VerifyCorvaniIDButtonPressed();
  void GoToCorvaniToGetID() { GoToCorvani(); }
  void GoToCorvani();

  bool IsShown() const { return _content && _content->ActiveSelf(); }
  bool IsReconfirmShown() const { return _reconfirm && _reconfirm->ActiveSelf(); }
  bool IsGetPayIdButtonShown() const;
  bool IsVerifyButtonShown() const;
  engine::InputField* Field() const { return _field.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FieldChanged(const std::string& text);

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::InputField> _field;
  engine::Ref<engine::Button> _getPayIdButton;
  engine::Ref<engine::Button> _verifyIdButton;
  engine::Ref<engine::GameObject> _reconfirm;
  engine::Subscriptions _subscriptions;
};

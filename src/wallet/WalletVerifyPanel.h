#pragma once
// The transaction tab's verify panel: the pay-ID field, its verify button and label, and the
// verification failure text. The tab tells it what to show; its button asks WalletFlow to verify.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Text.h"

class WalletVerifyPanel : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::InputField> PayIdField;
    engine::Ref<engine::Button> VerifyButton;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Text> Failure;
  };
  struct View {
    bool Shown = false;
    std::string PayId;
    bool PayIdEditable = true;
    std::string Label;
    bool VerifyEnabled = true;
    bool FailureShown = true;
    std::string FailureText;
    bool operator==(const View&) const = default;
  };

  static WalletVerifyPanel* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  // The tab's calls.
  void SetShown(bool shown);
  // The open rule's prompt: the field's text, editable, and the button label.
  void Prompt(const std::string& fieldText, const std::string& label);
  void HideFailure();
  void SetVerifyEnabled(bool enabled);
  // A verification's answer: the button comes back; 200 hides the failure, a message key shows it.
  void Answered(int status, const std::string& failureText);

  // Verify button.
  void VerifyCorvaniIDButtonPressed();

  const View& State() const { return _view; }
  const Parts& GetParts() const { return _parts; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const View& view);

  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};

#pragma once
// Two screens that repeat parts of the transaction tab on their own, for a scene that shows them
// through its own buttons (the wallet page never opens them): the pay-ID verification alone and the
// transfer with its history alone. Their calls are WalletFlow's, as the transaction tab's are; while
// enabled each hears the wallet's results beside the tab.
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "wallet/WalletTransferPanel.h"

class WalletPanelIdVerifyTab : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::InputField> PayIdField;
    engine::Ref<engine::Button> VerifyButton;
    engine::Ref<engine::Text> Failure;
  };
  struct View {
    bool Shown = false;
    bool VerifyEnabled = true;
    bool FailureShown = false;
    std::string FailureText;
    bool operator==(const View&) const = default;
  };
  static WalletPanelIdVerifyTab* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);

  void Initialize();
  void ActivatePanel();
  void DeactivatePanel();
  void VerifyCorvaniIDButtonPressed();
  void SignUpCorvaniButtonPressed();
  void DisplayVerifcationInfoButton();

  const View& State() const { return _view; }
  engine::InputField* Field() const { return _parts.PayIdField.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void Apply(const View& view);
  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};

class WalletPanelTransferTab : public engine::Component {
 public:
  struct Parts {
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::Text> Failure;
    engine::Ref<engine::Button> TransferButton;
    engine::Ref<engine::Text> CurrentAmount, CurrentWithdraw, ReceiverId, Minimum;
    engine::Ref<engine::Transform> RowParent;
  };
  struct View {
    bool Shown = false;
    bool TransferEnabled = true;
    bool FailureShown = false;
    std::string FailureText;
    std::string CurrentAmount, CurrentWithdraw, ReceiverId, Minimum;
    std::vector<WalletTransferPanel::Row> Rows;
    // The maintenance panel was asked for over the tab.
    bool MaintenanceShown = false;
    bool operator==(const View&) const = default;
  };
  static WalletPanelTransferTab* Create(engine::Transform& parent);
  static Parts BuildParts(engine::GameObject& root);
  // The minimum with its unit: "5 USDT".
  static std::string MinimumText(float minTransfer);

  void Initialize();
  void ActivatePanel();
  void DeactivatePanel();
  void TransferAssets();

  const View& State() const { return _view; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { _subscriptions.Clear(); }

 private:
  void UpdateCurrencyDisplay();
  void ShowRows();
  engine::Routine ShowReceiverAfterFrame();
  void Apply(const View& view);
  Parts _parts;
  View _view;
  engine::Subscriptions _subscriptions;
};

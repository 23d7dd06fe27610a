#pragma once
// The wallet page's tab for a player signed in with Google. It shows one of three panels: the verify
// panel (type the exchange pay ID and send it), the transfer panel (the verified pay ID, the
// balance and its coin value, the transfer button and the history), or the withdrawal-limit panel
// (how much is missing before the wallet opens). It receives the results of verifications,
// transfers and micro-task claims.
//
// A transfer clears the balance shown until its result; every result re-reads the balance, hides
// the busy overlay and enables the button again, also when another page is selected meanwhile
// (only the page's texts wait for it), and a re-read that cannot reach the server shows the balance
// from before the transfer rather than 0.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "wallet/CloudWalletController.h"

class UISingleTransectionHistory;

class WalletTransactionTab : public engine::Component {
 public:
  // The exchange's public price service: base URL setting and its default.
  static constexpr const char* ExchangeApiUrlKey = "wallet.exchange_api_url";
  static constexpr const char* DefaultExchangeApiUrl = "https://api.corvani.example.com";
  static constexpr const char* PricePath = "/api/v3/ticker/price?symbol=ZQVUSDT";

  // The tab with its panels, texts and buttons under `parent`.
  static WalletTransactionTab* Create(engine::Transform* parent);

  void Initialize();
  void ActivatePanel();
  void DeactivatePanel();
  // The open rule; true when the transfer panel is shown.
  bool CheckIfIDVerificated();
  // The minimum text and the price query (not waited for).
  void SetCurrencyUI();
  void SetTransactionHistory();

  // Buttons.
  void TransferAssets();
  void VerifyCorvaniIDButtonPressed();
  void InfoButtonPressed(int infoIndex);
  void CloseInfoPanel();
  void GoToCorvaniToCopyID();
  void DisplayVerifcationInfoButton();
  void SignUpCorvaniButtonPressed();
  void FirstTradeButton();
  void ClaimTaskFirstTrade();
  void CheckFirstTradeStatus();

  // What the tab shows.
  enum class Shown { None, Verify, Transfer, Limit };
  Shown ShownPanel() const;
  bool IsContentShown() const { return _content && _content->ActiveSelf(); }
  float CurrentRate() const { return _currentRate; }
  engine::InputField* PayIdField() const { return _payIdField.Get(); }
  engine::Button* VerifyButton() const { return _verifyButton.Get(); }
  engine::Button* TransferButton() const { return _transferButton.Get(); }
  static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : std::string(); }
  // Texts by name: "verifyLabel", "verifyFailure", "transferFailure", "idLabel", "currentAmount",
  // "currentWithdraw", "minimum", "required", "limitMinimum", "infoRequired", "infoMinimum".
  std::string Text(const std::string& name) const;
  bool IsTextShown(const std::string& name) const;
  bool AreFirstTradeElementsShown() const { return _firstTrade && _firstTrade->ActiveSelf(); }
  int ShownInfoPanel() const;  // -1 none
  std::vector<UISingleTransectionHistory*> Rows() const;
  // The price queries still on their way.
  int PendingPriceQueries() const { return _pendingPriceQueries; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnVerificationResulted(const CloudWalletController::IDVerificationResponse& reply);
  void OnTransferResulted(int status, const std::string& message, const std::string& withdrawAmount);
  void OnMicroTaskClaimResulted(const std::string& taskIndex, int status);
  engine::Task<void> RefreshBalanceAfterTransfer();
  engine::Task<void> RereadAfterTransfer();
  engine::Task<void> RereadAuthAndActivate();
  engine::Routine QueryPrice();
  void ShowFirstTradeElements();

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _verifyPanel, _transferPanel, _limitPanel;
  engine::Ref<engine::InputField> _payIdField;
  engine::Ref<engine::Button> _verifyButton, _transferButton;
  engine::Ref<engine::Text> _verifyLabel, _verifyFailure, _transferFailure, _idLabel, _currentAmount, _currentWithdraw,
      _minimum, _required, _limitMinimum, _infoRequired, _infoMinimum;
  engine::Ref<engine::GameObject> _minimumObject, _firstTrade, _infoParent;
  engine::Ref<engine::GameObject> _infoPanels[3];
  engine::Ref<engine::Transform> _rowParent;

  float _currentRate = 0;
  std::string _analyticsTransactionId;
  std::optional<float> _balanceBeforeTransfer;
  int _pendingPriceQueries = 0;
  engine::Subscriptions _subscriptions;
};
